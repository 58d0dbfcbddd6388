# The menus' fonts: subsets of the system's Korean and Japanese font packages
# (packages.txt), made at build time beside the program, which reads them from
# its own folder's fonts/ at start.
set(PI_MENU_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(PI_MENU_FONTS ${PI_MENU_FONT_DIR}/menu_gothic.ttf ${PI_MENU_FONT_DIR}/menu_gothic_jp.ttf
                  ${PI_MENU_FONT_DIR}/FONT-LICENCES.txt)
set(PI_MENU_FONT_SOURCES /usr/share/fonts/truetype/nanum/NanumGothic.ttf
                         /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf)
foreach(f ${PI_MENU_FONT_SOURCES})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "${f} was not found: run 'make deps' (packages fonts-nanum, fonts-ipafont-gothic)")
  endif()
endforeach()
add_custom_command(
  OUTPUT ${PI_MENU_FONTS}
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/make_menu_fonts.py ${PI_MENU_FONT_DIR}
  DEPENDS ${PROJECT_SOURCE_DIR}/tools/make_menu_fonts.py ${PI_MENU_FONT_SOURCES}
  COMMENT "Making the menu fonts"
  VERBATIM)
add_custom_target(pi_menu_fonts ALL DEPENDS ${PI_MENU_FONTS})
add_dependencies(pi_port pi_menu_fonts)
