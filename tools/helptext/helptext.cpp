// helptext: turns the help text's UTF-8 source into data/phelp.hlp, or checks
// that the committed file is still what the source gives.
//   helptext SOURCE OUTPUT          write OUTPUT
//   helptext --check SOURCE FILE    exit 1 unless FILE is the conversion
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/helptext/help_source.h"

namespace {

bool ReadAll(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 4 && std::string(argv[1]) == "--check";
  if (!check && argc != 3) {
    std::cerr << "usage: helptext SOURCE OUTPUT | helptext --check SOURCE FILE\n";
    return 2;
  }
  const char* source = argv[check ? 2 : 1];
  const char* target = argv[check ? 3 : 2];
  std::string utf8;
  if (!ReadAll(source, utf8)) {
    std::cerr << "helptext: cannot read " << source << "\n";
    return 2;
  }
  const grani::helptext::Converted converted = grani::helptext::Convert(utf8);
  if (!converted.error.empty()) {
    std::cerr << source << ": " << converted.error << "\n";
    return 1;
  }
  if (check) {
    std::string committed;
    if (!ReadAll(target, committed) || committed != converted.cp866) {
      std::cerr << target << " is not the conversion of " << source << "; build the target phelp_hlp\n";
      return 1;
    }
    return 0;
  }
  std::ofstream out(target, std::ios::binary);
  out << converted.cp866;
  if (!out.flush()) {
    std::cerr << "helptext: cannot write " << target << "\n";
    return 2;
  }
  return 0;
}
