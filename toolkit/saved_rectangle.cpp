// Saving a screen rectangle under a box and putting it back.
#include "toolkit/saved_rectangle.h"

#include "platform/cp866.h"
#include "platform/dos.h"

namespace grani {

bool SavedRectangle::Save(Dos& dos, const Rect& r, WhenHeapShort whenShort) {
  const uint32_t bytes = Bytes(r);
  // The charge comes before any member changes, so a refusal leaves the object as it was.
  if (!dos.heap.Obtain(bytes)) {
    if (whenShort == WhenHeapShort::EndProgram) {
      dos.graph.CloseGraph();
      dos.console.WriteLine("screen not saved - no free memory"_cp);
      dos.console.Exit(1);
    }
    return false;
  }
  dos_ = &dos;
  rect_ = r;
  // Kept so that Restore releases exactly what was charged.
  bytes_ = bytes;
  // A visible cursor would be copied into the image and come back with it.
  dos.mouse.Hide();
  dos.graph.GetImage(r.x1, r.y1, r.x2, r.y2, image_);
  dos.mouse.Show();
  return true;
}

bool SavedRectangle::Restore() {
  if (dos_ == nullptr) return false;
  Dos& dos = *dos_;
  dos.mouse.Hide();
  dos.graph.PutImage(rect_.x1, rect_.y1, image_, NormalPut);
  dos.mouse.Show();
  dos.heap.Release(bytes_);
  image_ = Picture{};
  // Marks nothing as held, so a second Restore returns false and releases nothing twice.
  dos_ = nullptr;
  return true;
}

}  // namespace grani
