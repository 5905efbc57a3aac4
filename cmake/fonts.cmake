# The interface fonts: the system's Noto fonts (fonts-noto-core, fonts-noto-cjk) cut down by
# tools/fontsubset to the characters the game can show, one file per script under the name of the
# font it comes from: Latin (with Cyrillic and Vietnamese), Thai, and the CJK collection with its
# Japanese, Korean, Simplified and Traditional Chinese faces. They land in the built resources'
# fonts/ and are what an install ships; the full fonts are never copied.
set(KERBSIDE_FONT_SOURCES
  /usr/share/fonts/truetype/noto/NotoSans-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Bold.ttf
  /usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf
  /usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc
  /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc)
# The folders of the full fonts: a development build falls back to them (see below).
set(KERBSIDE_SYSTEM_FONT_FOLDERS /usr/share/fonts/truetype/noto /usr/share/fonts/opentype/noto)
# The faces of the CJK collection the game draws with, in their order (JP, KR, SC, TC).
set(KERBSIDE_CJK_FACES 4)

set(font_sources "")
set(font_outputs "")
foreach(font ${KERBSIDE_FONT_SOURCES})
  get_filename_component(font_name ${font} NAME)
  if(EXISTS ${font})
    list(APPEND font_sources ${font})
    list(APPEND font_outputs ${KERBSIDE_BUILT_RESOURCES}/fonts/${font_name})
  else()
    message(WARNING "Interface font ${font} is missing: install fonts-noto-core and fonts-noto-cjk")
  endif()
endforeach()

# What the game can show, so the fonts are cut again when a text changes.
file(GLOB_RECURSE font_text_content CONFIGURE_DEPENDS
  ${KERBSIDE_SOURCE_RESOURCES}/ui/*.json ${KERBSIDE_SOURCE_RESOURCES}/Prefab/*.json)
list(APPEND font_text_content ${KERBSIDE_SOURCE_RESOURCES}/refdata/language.tsv)

if(font_outputs)
  add_custom_command(OUTPUT ${font_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KERBSIDE_BUILT_RESOURCES}/fonts
    COMMAND $<TARGET_FILE:fontsubset> --resources ${KERBSIDE_SOURCE_RESOURCES}
            --out ${KERBSIDE_BUILT_RESOURCES}/fonts --collection-faces ${KERBSIDE_CJK_FACES}
            ${font_sources}
    DEPENDS fontsubset ${font_sources} ${font_text_content}
    COMMENT "Fonts cut to the characters the game can show"
    VERBATIM)
endif()
add_custom_target(fonts ALL DEPENDS ${font_outputs})

# Every program of the tree draws text or runs one that does, so each waits for the fonts; the
# font tool itself cannot (it is what makes them).
function(kerbside_executables_of dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  set(found "")
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    kerbside_executables_of(${sub} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
kerbside_executables_of(${CMAKE_SOURCE_DIR} kerbside_programs)
foreach(program ${kerbside_programs})
  if(NOT program STREQUAL "fontsubset")
    add_dependencies(${program} fonts)
  endif()
endforeach()

# Development builds draw a character a shipped font lacks from the full font of the same name
# (TextRenderer::SetFallbackFontFolders); a release build ships and reads the subsets only. The
# interface tests of the engine are development programs too: their sample lines go beyond what
# the game shows.
set(font_folder_list "")
foreach(folder ${KERBSIDE_SYSTEM_FONT_FOLDERS})
  string(APPEND font_folder_list "\"${folder}\",")
endforeach()
if(KERBSIDE_DEV_BUILD AND TARGET game_flow)
  target_compile_definitions(game_flow PRIVATE KERBSIDE_SYSTEM_FONT_FOLDERS=${font_folder_list})
endif()
if(TARGET engine_ui_tests)
  target_compile_definitions(engine_ui_tests PRIVATE KERBSIDE_SYSTEM_FONT_FOLDERS=${font_folder_list})
endif()
if(TARGET game_ui_tests)
  target_compile_definitions(game_ui_tests PRIVATE KERBSIDE_SYSTEM_FONT_FOLDERS=${font_folder_list})
endif()
