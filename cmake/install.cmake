# What ships, laid out by `cmake --install <build> --prefix <dir> --strip`: the executable in
# bin/, and in share/kerbside/ its resources (the content of resources/ with the built fonts and
# sprites) and the licences of the fonts it carries. An installed game finds its resources from
# its own place (bin/../share/kerbside/resources) and reads nothing else; this tree is the game's
# payload.
include(GNUInstallDirs)
set(KERBSIDE_INSTALL_DATA ${CMAKE_INSTALL_DATADIR}/kerbside)
file(RELATIVE_PATH kerbside_resources_from_bin
  /${CMAKE_INSTALL_BINDIR} /${KERBSIDE_INSTALL_DATA}/resources)
target_compile_definitions(engine_resources PRIVATE
  KERBSIDE_INSTALLED_RESOURCES="${kerbside_resources_from_bin}")

install(TARGETS kerbside RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${KERBSIDE_SOURCE_RESOURCES}/ DESTINATION ${KERBSIDE_INSTALL_DATA}/resources)
install(DIRECTORY ${KERBSIDE_BUILT_RESOURCES}/fonts ${KERBSIDE_BUILT_RESOURCES}/Atlas
  DESTINATION ${KERBSIDE_INSTALL_DATA}/resources)
# The Noto fonts are under the SIL Open Font License, which travels with them.
foreach(package fonts-noto-core fonts-noto-cjk)
  if(EXISTS /usr/share/doc/${package}/copyright)
    install(FILES /usr/share/doc/${package}/copyright
      DESTINATION ${KERBSIDE_INSTALL_DATA}/licenses RENAME ${package}.txt)
  endif()
endforeach()

# The installed game starts from its own tree: installed into a fresh folder, it runs headless and
# says where its resources are; every table loads and no font or resource is missing.
add_test(NAME InstalledGameReadsItsOwnTree
  COMMAND sh -c "d=$(mktemp -d) && '${CMAKE_COMMAND}' --install '${CMAKE_BINARY_DIR}' --prefix \"$d/kerbside\" >/dev/null && \"$d/kerbside/bin/kerbside\" --headless --frames 3 --fixed-dt 0.02 --data-dir \"$d/data\" > \"$d/log.txt\" 2>&1; rc=$?; cat \"$d/log.txt\"; grep -q \"resources from $d/kerbside/share/kerbside/resources$\" \"$d/log.txt\" && ! grep -q '^\\[error\\]' \"$d/log.txt\"; ok=$?; rm -rf \"$d\"; [ $rc -eq 0 ] && [ $ok -eq 0 ]")
set_tests_properties(InstalledGameReadsItsOwnTree PROPERTIES LABELS integration TIMEOUT 120)
