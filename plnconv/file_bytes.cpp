// The converter's outputs go through the platform's one safe writer.
#include "plnconv/file_bytes.h"

#include "platform/file_io.h"

namespace grani::plnconv {

std::string WriteFileBytes(const std::filesystem::path& file, std::string_view bytes) {
  const int error = file_io::WriteFileReplacing(file, bytes);
  return error == 0 ? std::string() : file_io::ErrorText(error);
}

}  // namespace grani::plnconv
