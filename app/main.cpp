// Program start. The window arrives with the wizard; until then the program
// only proves that the engine links.
#include "basic_geometry.h"

int main() { return 0; }
