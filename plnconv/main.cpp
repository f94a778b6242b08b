// plnconv: models in and out of the formats other tools read; see
// plnconv_main.h for the command line.
#include <iostream>

#include "plnconv/plnconv_main.h"

int main(int argc, char** argv) { return grani::plnconv::PlnconvMain(argc, argv, std::cout, std::cerr); }
