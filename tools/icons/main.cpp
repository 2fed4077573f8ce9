// tamblo-icons FOLDER [SIZE...]: writes FOLDER/tamblo-SIZE.png for every size (16, 24, 32, 48,
// 64, 128 and 256 when none is given), painted by the game's own painter.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/page_pictures.h"

// Writes one PNG icon per requested size into FOLDER, falling back to the seven default sizes when
// none are given. Each size comes from atoi and is painted by tamblo::programIcon. Processing
// stops at the first size that yields no icon, with exit code 1, or that cannot be written, also
// 1; files already written stay. A missing FOLDER gives exit code 2.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: tamblo-icons FOLDER [SIZE...]\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<int> sizes;
    for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {16, 24, 32, 48, 64, 128, 256};
    for (int size : sizes) {
        winsys::Bitmap icon = tamblo::programIcon(size);
        if (icon.isNull()) {
            std::fprintf(stderr, "tamblo-icons: no icon of size %d (%d to %d)\n", size, tamblo::kMinIconSize, tamblo::kMaxIconSize);
            return 1;
        }
        const std::string path = folder + "/tamblo-" + std::to_string(size) + ".png";
        if (!icon.writePng(path)) {
            std::fprintf(stderr, "tamblo-icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
