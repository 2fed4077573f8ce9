/*
 * The rules pages draw nothing, and their reset does nothing.
 */
#include "shell/rules_pages.h"
namespace tamblo {
void drawRulesPage(int, winsys::DeviceContext&) {}
void resetRulesPages() {}
}
