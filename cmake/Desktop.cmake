# What a desktop needs to list and launch the installed game: the menu entry
# (share/applications), the icons (share/icons/hicolor) and the software
# centre's description (share/metainfo), all named after the app's identity
# (platform/AppIdentity.h). The icon is the game's logo on the sky's colour,
# the composition of the web's icons: a square SVG made here from
# assets/svg/logo.svg, and PNGs of it rendered at build time by aq-svgpreview.

file(READ ${CMAKE_SOURCE_DIR}/platform/AppIdentity.h aq_identity)
if(NOT aq_identity MATCHES "kPackageId = \"([a-z0-9.]+)\"")
  message(FATAL_ERROR "platform/AppIdentity.h: no kPackageId = \"...\" to name the desktop files after")
endif()
set(AQ_APP_ID ${CMAKE_MATCH_1})
set(aq_desktop ${CMAKE_BINARY_DIR}/desktop)
configure_file(${CMAKE_SOURCE_DIR}/desktop/app.desktop.in ${aq_desktop}/${AQ_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/desktop/app.metainfo.xml.in ${aq_desktop}/${AQ_APP_ID}.metainfo.xml @ONLY)

# The logo, centred on a square of the sky's colour (assets/config/screens.json)
# with its longer side 80 % across.
set(aq_logo ${CMAKE_SOURCE_DIR}/assets/svg/logo.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${aq_logo} ${CMAKE_SOURCE_DIR}/platform/AppIdentity.h)
file(READ ${aq_logo} aq_logo_text)
if(NOT aq_logo_text MATCHES "^<svg[^>]* viewBox=\"0 0 ([0-9]+) ([0-9]+)\"[^>]*>(.*)</svg>[ \n]*$")
  message(FATAL_ERROR "${aq_logo}: expected one <svg ... viewBox=\"0 0 W H\"> element around the picture")
endif()
set(aq_logo_w ${CMAKE_MATCH_1})
set(aq_logo_h ${CMAKE_MATCH_2})
set(aq_logo_body "${CMAKE_MATCH_3}")
if(aq_logo_w GREATER aq_logo_h)
  set(aq_side ${aq_logo_w})
else()
  set(aq_side ${aq_logo_h})
endif()
math(EXPR aq_half_side "${aq_side} / 2")
math(EXPR aq_half_w "${aq_logo_w} / 2")
math(EXPR aq_half_h "${aq_logo_h} / 2")
set(aq_icon_svg ${aq_desktop}/${AQ_APP_ID}.svg)
file(WRITE ${aq_icon_svg}
     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"${aq_side}\" height=\"${aq_side}\" viewBox=\"0 0 ${aq_side} ${aq_side}\">\n"
     "<rect width=\"${aq_side}\" height=\"${aq_side}\" fill=\"#121938\"/>\n"
     "<g transform=\"translate(${aq_half_side} ${aq_half_side}) scale(0.8) translate(-${aq_half_w} -${aq_half_h})\">\n"
     "${aq_logo_body}</g>\n</svg>\n")

set(AQ_ICON_SIZES 48 64 128 256 512)
set(aq_icon_pngs)
foreach(size ${AQ_ICON_SIZES})
  set(png ${aq_desktop}/icons/${size}/${AQ_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${aq_desktop}/icons/${size}
                     COMMAND aq-svgpreview icon ${aq_icon_svg} ${png} ${size} 121938 1.0
                     DEPENDS aq-svgpreview ${aq_icon_svg}
                     COMMENT "Rendering the ${size} x ${size} icon" VERBATIM)
  list(APPEND aq_icon_pngs ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(aq_desktop_icons ALL DEPENDS ${aq_icon_pngs})

install(FILES ${aq_icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${aq_desktop}/${AQ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${aq_desktop}/${AQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
