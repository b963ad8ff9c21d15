# Install rules and the CMake package (find_package(Storyloom)): headers under include/storyloom, the
# libraries, the player, and the demo content under share/storyloom/demo.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)
set(STORYLOOM_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/storyloom)
set(STORYLOOM_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Storyloom)

foreach(layer engine framework game)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${layer} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/storyloom
          FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/apps/storyloom/Player.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/storyloom/apps/storyloom)

# Exported as Storyloom::engine, ::framework, ::game, ::player and ::engine_<module>.
set(storyloom_exported storyloom_options storyloom_engine storyloom_framework storyloom_game storyloom_player)
foreach(module math core physics render input animation ui audio speech platform)
  list(APPEND storyloom_exported storyloom_engine_${module})
endforeach()
install(TARGETS ${storyloom_exported} EXPORT StoryloomTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/storyloom)
install(TARGETS storyloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT StoryloomTargets NAMESPACE Storyloom:: DESTINATION ${STORYLOOM_INSTALL_CMAKEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/demo ${PROJECT_SOURCE_DIR}/content/starter DESTINATION ${STORYLOOM_INSTALL_DATADIR})

configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/StoryloomConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/StoryloomConfig.cmake
                              INSTALL_DESTINATION ${STORYLOOM_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/StoryloomConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/StoryloomConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/StoryloomConfigVersion.cmake
        DESTINATION ${STORYLOOM_INSTALL_CMAKEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/Dependencies.cmake DESTINATION ${STORYLOOM_INSTALL_CMAKEDIR}
        RENAME StoryloomDependencies.cmake)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/StoryloomGame.cmake DESTINATION ${STORYLOOM_INSTALL_CMAKEDIR})
