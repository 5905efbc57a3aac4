# Built interface content: the Noto fonts copied from the system's font packages, and the sprites
# of atlas "UI" rendered from their SVG sources. Both land in the built resources folder, which the
# resource store searches before the source tree.
set(KERBSIDE_FONT_SOURCES
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)

set(ui_outputs "")
foreach(font ${KERBSIDE_FONT_SOURCES})
  get_filename_component(font_name ${font} NAME)
  set(out ${KERBSIDE_BUILT_RESOURCES}/fonts/${font_name})
  if(EXISTS ${font})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KERBSIDE_BUILT_RESOURCES}/fonts
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${font} ${out}
      DEPENDS ${font}
      COMMENT "Font ${font_name}")
    list(APPEND ui_outputs ${out})
  else()
    message(WARNING "Interface font ${font} is missing: install fonts-noto-core and fonts-noto-cjk")
  endif()
endforeach()

find_program(RSVG_CONVERT rsvg-convert)
file(GLOB UI_SVG_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/art/ui/*.svg)
if(RSVG_CONVERT)
  foreach(svg ${UI_SVG_SOURCES})
    get_filename_component(sprite ${svg} NAME_WE)
    set(out ${KERBSIDE_BUILT_RESOURCES}/Atlas/UI/${sprite}.png)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${KERBSIDE_BUILT_RESOURCES}/Atlas/UI
      COMMAND ${RSVG_CONVERT} --format=png --output=${out} ${svg}
      DEPENDS ${svg}
      COMMENT "Sprite UI/${sprite}")
    list(APPEND ui_outputs ${out})
  endforeach()
else()
  message(WARNING "rsvg-convert not found (librsvg2-bin): interface sprites will be missing")
endif()

add_custom_target(ui_resources ALL DEPENDS ${ui_outputs})
if(TARGET engine_ui)
  add_dependencies(engine_ui ui_resources)
endif()
