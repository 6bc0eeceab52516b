# The web build (emcmake, toolchain of emscripten): the same layers and game,
# linked against the static SDL2 libraries scripts/web-deps builds into
# build-web/deps/prefix, into build-web/site/: index.html, index.js,
# index.wasm and index.data (the assets and fonts, preloaded into the
# browser's memory file system at the paths the desktop game reads; the fonts
# cut to the game's characters).

# The SDL2 helper libraries export only their static targets.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

set(AQ_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(AQ_WEB_FONTS /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(font ${AQ_WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font}: missing (Debian's fonts-dejavu-core); the web build packs the game's fonts")
  endif()
endforeach()

# The fonts cut to the characters the game can draw (scripts/web-fonts: the
# texts of assets/config and of the C++ sources, and printable ASCII), packed
# at the paths the game opens: 5% of the whole fonts' bytes.
set(aq_font_dir ${CMAKE_BINARY_DIR}/fonts)
set(aq_web_font_cuts)
foreach(font ${AQ_WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND aq_web_font_cuts ${aq_font_dir}/${name})
endforeach()
file(GLOB_RECURSE aq_font_texts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*.json ${CMAKE_SOURCE_DIR}/app/*.cpp
     ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/game/*.cpp ${CMAKE_SOURCE_DIR}/game/*.h
     ${CMAKE_SOURCE_DIR}/engine/*.cpp ${CMAKE_SOURCE_DIR}/engine/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp
     ${CMAKE_SOURCE_DIR}/platform/*.h)
add_custom_command(OUTPUT ${aq_web_font_cuts}
                   COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-fonts make ${aq_font_dir} ${AQ_WEB_FONTS}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts ${AQ_WEB_FONTS} ${aq_font_texts}
                   COMMENT "The web's fonts cut to the game's characters" VERBATIM)
add_custom_target(aq_web_fonts DEPENDS ${aq_web_font_cuts})
add_dependencies(aqueduct aq_web_fonts)

set_target_properties(aqueduct PROPERTIES OUTPUT_NAME index SUFFIX .html RUNTIME_OUTPUT_DIRECTORY ${AQ_SITE_DIR})
# SHELL: keeps the repeated option from being merged into one.
set(aq_preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
# The backdrop is a file of the site's own (scripts/web-site), fetched into
# the game's files by web/site-files.js rather than packed twice.
list(APPEND aq_preload "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/svg/background.svg")
foreach(font ${AQ_WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND aq_preload "SHELL:--preload-file ${aq_font_dir}/${name}@${font}")
endforeach()
# SDL's web audio calls two of emscripten's JavaScript helpers without
# declaring them. (autoResumeAudioContext's listeners miss a touch on the
# canvas: web/page.js starts the sound at the first gesture. In a file: the
# make rule's shell would read their "$" names.)
set(aq_js_helpers ${CMAKE_BINARY_DIR}/js-helpers.json)
file(WRITE ${aq_js_helpers} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(aq_shell ${CMAKE_SOURCE_DIR}/web/shell.html)
# Run before main(), in the game's own scope: the data folder kept in
# IndexedDB (storage.js), what the page and its tests ask of the game (page.js),
# the site's files the game reads too (site-files.js).
set(aq_pre_js ${CMAKE_SOURCE_DIR}/web/storage.js ${CMAKE_SOURCE_DIR}/web/page.js ${CMAKE_SOURCE_DIR}/web/site-files.js)
set(aq_pre_js_options)
foreach(js ${aq_pre_js})
  list(APPEND aq_pre_js_options "SHELL:--pre-js ${js}")
endforeach()
target_link_options(aqueduct PRIVATE ${aq_preload} ${aq_pre_js_options} -lidbfs.js -sALLOW_MEMORY_GROWTH=1
                    -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${aq_js_helpers}
                    --shell-file ${aq_shell})
# A changed asset packs again.
file(GLOB_RECURSE aq_assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET aqueduct APPEND PROPERTY LINK_DEPENDS ${aq_assets} ${aq_web_font_cuts} ${aq_shell} ${aq_pre_js})
