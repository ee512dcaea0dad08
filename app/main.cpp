// The `lowlight` command: plays the game headless and checks scene sets.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("lowlight %s\n", LOWLIGHT_VERSION);
        return 0;
    }
    std::printf("lowlight %s\nusage: lowlight play | check | --version\n", LOWLIGHT_VERSION);
    return argc > 1 ? 2 : 0;
}
