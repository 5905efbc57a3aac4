# Built interface content: the sprites of atlas "UI" rendered from their SVG sources, into the
# built resources folder, which the resource store searches before the source tree. (The fonts are
# cmake/fonts.cmake's.)
set(ui_outputs "")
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
