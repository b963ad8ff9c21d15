// Writes a generated walkable map as a scene fragment ({"objects": [...]}): the yard's navigation mesh and
// one object per building, listed as its holes. The navigation benchmarks build the same maps in memory.
//   make_nav_map VERTICES [SEED] [OUTPUT] [ENGINE]
// ENGINE "triangles" adds scene settings choosing the large-map engine; the default is the polygon engine.
#include "tools/navmap/NavMap.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: make_nav_map VERTICES [SEED] [OUTPUT] [triangles]\n";
        return 2;
    }
    const long vertices = std::strtol(argv[1], nullptr, 10);
    const long seed = argc > 2 ? std::strtol(argv[2], nullptr, 10) : 1;
    if (vertices < 16 || vertices > 1000000 || seed < 0 || seed > 0xFFFFFFFFL) {
        std::cerr << "make_nav_map: VERTICES must be 16 to 1,000,000 and SEED 0 to 4,294,967,295\n";
        return 2;
    }
    const NavMap::Map map = NavMap::Generate(static_cast<uint32_t>(seed), static_cast<int>(vertices));
    std::string objects = NavMap::SceneObjects(map, 50, 2, R"("characterEvasion": 0, )", 1000);
    if (argc > 4 && std::string(argv[4]) == "triangles")
        objects = R"({"id": 1, "name": "Settings", "components": [{"$type": "SceneSettings", "navMesh": 50, "navigationMethod": "Custom", "customNavigationClass": "NavigationEngine_TriangleMesh"}]},)" +
                  objects;
    const std::string text = "{\"objects\": [" + objects + "]}\n";
    if (argc > 3) {
        std::ofstream out(argv[3], std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "make_nav_map: cannot write " << argv[3] << "\n";
            return 1;
        }
    } else {
        std::cout << text;
    }
    std::cerr << "make_nav_map: " << map.VertexCount() << " vertices, " << map.holes.size() << " buildings\n";
    return 0;
}
