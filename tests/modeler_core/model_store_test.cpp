// The model store: what start-up and release charge to the heap, the initial
// drawing order, vertex init and the table limit.
#include <gtest/gtest.h>

#include "modeler_fixture.h"

namespace grani {
namespace {

TEST(ModelStore, StartUpChargesTablesAndArraysAndReleaseGivesThemBack) {
  testing::ProgramRun<Modeler> run("", {.heapBytes = 100000});
  Dos& dos = run.dos;
  Modeler& m = *run.program;
  m.store.release();  // nothing obtained yet: nothing given back
  EXPECT_EQ(dos.heap.MaxAvail(), 100000u);
  m.store.startUp();
  // Two tables of 721 16-bit entries; 1000 bytes, 1000 longs, 1000 words.
  EXPECT_EQ(dos.heap.MaxAvail(), 100000u - 2 * 1442 - 1000 - 4000 - 2000);
  EXPECT_TRUE(m.store.arraysObtained());
  for (int i : {1, 2, 500, 1000}) EXPECT_EQ(m.store.drawOrder[i], i);
  m.store.release();
  EXPECT_EQ(dos.heap.MaxAvail(), 100000u);
  m.store.release();
  EXPECT_EQ(dos.heap.MaxAvail(), 100000u);
  EXPECT_EQ(run.out.str(), "");
}

TEST(ModelStore, InitKeepsDerivedFieldsAndWidensWithSign) {
  Vertex v;
  v.rotX = 11;
  v.rotY = 12;
  v.rotZ = 13;
  v.screenX = 14;
  v.screenY = 15;
  v.init(-32768, 32767, -1);
  EXPECT_EQ(v.x, -32768);
  EXPECT_EQ(v.y, 32767);
  EXPECT_EQ(v.z, -1);
  EXPECT_EQ(v.rotX, 11);
  EXPECT_EQ(v.rotY, 12);
  EXPECT_EQ(v.rotZ, 13);
  EXPECT_EQ(v.screenX, 14);
  EXPECT_EQ(v.screenY, 15);
}

// Undoing a vertex leaves its record; adding again overwrites x, y, z. The
// table takes 1000 and refuses the 1001st without writing anywhere.
TEST(ModelStore, AddVertexUpToTheLimit) {
  testing::BareModeler b;
  ModelStore& s = b.program->store;
  ASSERT_TRUE(s.addVertex(1, 2, 3));
  --s.vertexCount;
  EXPECT_EQ(s.vertices[1].x, 1);
  ASSERT_TRUE(s.addVertex(4, 5, 6));
  EXPECT_EQ(s.vertices[1].x, 4);
  EXPECT_EQ(s.vertices[1].z, 6);
  for (int i = 2; i <= 1000; ++i) ASSERT_TRUE(s.addVertex(int16_t(i), 0, 0));
  EXPECT_EQ(s.vertexCount, 1000);
  EXPECT_FALSE(s.addVertex(7, 7, 7));
  EXPECT_EQ(s.vertexCount, 1000);
  EXPECT_EQ(s.vertices[1000].x, 1000);
}

TEST(ModelStore, FaceReadable) {
  struct Case {
    int16_t count;
    std::array<int16_t, 6> slots;
    int minSlots;
    bool readable;
  } cases[] = {
      {3, {1, 2, 3}, 3, true},         {2, {1, 2}, 3, false},       {2, {1, 2}, 1, true},
      {0, {}, 1, false},               {7, {1, 2, 3, 4, 5, 6}, 3, false}, {-1, {}, 1, false},
      {4, {3, 7, 9, 3}, 3, true},      {3, {1, 1001, 2}, 3, false}, {3, {1, 0, 2}, 3, false},
      {6, {1, 2, 3, 4, 5, 1000}, 3, true},
  };
  for (const Case& c : cases) {
    Face f;
    f.count = c.count;
    for (int k = 1; k <= 6; ++k) f.index[k] = c.slots[size_t(k - 1)];
    EXPECT_EQ(ModelStore::faceReadable(f, c.minSlots), c.readable) << c.count << " " << c.slots[1];
  }
}

}  // namespace
}  // namespace grani
