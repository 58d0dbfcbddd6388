#include "pc_main.h"

int main(int argc, char** argv) { return pc_main(argc, argv); }
