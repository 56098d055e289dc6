# Desktop install: the menu entry, the program's icon in the two sizes of the icon theme and
# the manual page.
# The PNGs are written during the build from the icon resource itself (app/Icon.cpp), so they
# cannot drift from the picture the program shows. The writer is a build tool: it is the only
# piece outside platform/qt that uses Qt, and only for its image writer.

find_package(Qt6 REQUIRED COMPONENTS Gui)

add_executable(trazel_icon_pngs
  ${TRAZEL_ROOT}/app/Icon.cpp
  ${TRAZEL_ROOT}/tools/WriteIconPngs.cpp)
target_include_directories(trazel_icon_pngs PRIVATE ${TRAZEL_ROOT})
target_compile_features(trazel_icon_pngs PRIVATE cxx_std_20)
target_compile_options(trazel_icon_pngs PRIVATE -Wall -Wextra)
target_link_libraries(trazel_icon_pngs PRIVATE Qt6::Gui)

set(TRAZEL_ICON_THEME_DIR ${CMAKE_CURRENT_BINARY_DIR}/icons/hicolor)
set(TRAZEL_ICON_PNGS
  ${TRAZEL_ICON_THEME_DIR}/16x16/apps/trazel.png
  ${TRAZEL_ICON_THEME_DIR}/32x32/apps/trazel.png)
add_custom_command(OUTPUT ${TRAZEL_ICON_PNGS}
  COMMAND trazel_icon_pngs ${TRAZEL_ICON_THEME_DIR}
  DEPENDS trazel_icon_pngs
  COMMENT "Writing the icon PNGs from the icon resource"
  VERBATIM)
add_custom_target(trazel_icons ALL DEPENDS ${TRAZEL_ICON_PNGS})

install(FILES ${TRAZEL_ROOT}/app/trazel.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 16x16 32x32)
  install(FILES ${TRAZEL_ICON_THEME_DIR}/${size}/apps/trazel.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

# The manual page carries the version of this project, and is compressed as Debian ships
# manual pages (-n: no time stamp inside, so the same source gives the same file).
set(TRAZEL_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/man/trazel.1)
configure_file(${TRAZEL_ROOT}/docs/trazel.1.in ${TRAZEL_MAN_PAGE} @ONLY)
add_custom_command(OUTPUT ${TRAZEL_MAN_PAGE}.gz
  COMMAND gzip -9 -n -f -k ${TRAZEL_MAN_PAGE}
  DEPENDS ${TRAZEL_MAN_PAGE}
  COMMENT "Compressing the manual page"
  VERBATIM)
add_custom_target(trazel_man ALL DEPENDS ${TRAZEL_MAN_PAGE}.gz)
install(FILES ${TRAZEL_MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
