# storyloom_add_game(<name> SOURCES <file>... [REGISTER <function>] [CONTENT <folder>])
#
# Builds <name>, a game's own player: the storyloom command line (play, check, types, walkthrough, ...) with
# the game's types linked in. The game's sources define the registration function (by default
#   void StoryloomRegisterGame();
# in the global namespace), which registers the game's components, actions and assets with
# Engine::TypeRegistry; the player calls it once, before it reads any content. CONTENT is the folder played
# and checked when the command line names none. The target links Storyloom::player, so it works the same
# after find_package(Storyloom) and after add_subdirectory(storyloom).
function(storyloom_add_game name)
  cmake_parse_arguments(G "" "REGISTER;CONTENT" "SOURCES" ${ARGN})
  if(NOT G_SOURCES)
    message(FATAL_ERROR "storyloom_add_game(${name}): SOURCES is required (they define the registration function)")
  endif()
  if(NOT G_REGISTER)
    set(G_REGISTER StoryloomRegisterGame)
  endif()
  if(NOT G_REGISTER MATCHES "^[A-Za-z_][A-Za-z0-9_]*$")
    message(FATAL_ERROR "storyloom_add_game(${name}): REGISTER must be a C++ function name, not '${G_REGISTER}'")
  endif()
  set(content "")
  if(G_CONTENT)
    get_filename_component(content "${G_CONTENT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  set(main "${CMAKE_CURRENT_BINARY_DIR}/${name}_storyloom_main.cpp")
  file(CONFIGURE OUTPUT "${main}" CONTENT [=[
// Written by storyloom_add_game(@name@): the game's player, with its own types.
#include "apps/storyloom/Player.h"

void @G_REGISTER@();

int main(int argc, char** argv)
{
    return StoryloomPlayerMain(argc, argv, StoryloomGame{.name = "@name@", .registerTypes = &@G_REGISTER@, .content = R"(@content@)"});
}
]=] @ONLY)
  add_executable(${name} ${G_SOURCES} "${main}")
  target_link_libraries(${name} PRIVATE Storyloom::player)
endfunction()
