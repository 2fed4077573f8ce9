#pragma once
#include "platform/winsys/draw.h"
namespace tamblo {
void drawRulesPage(int page, winsys::DeviceContext& dc);
void resetRulesPages();
}
