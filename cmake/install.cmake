# The installed tree: the programs and dump_record in bin/, the manual pages
# in share/man/, the format pages in share/doc/zeb2/ and a ready sample
# installation in share/zeb2/sample. The sample's generated files (help files,
# stock data, earnings file, calendar) are made at build time by the project's
# own tools, into <build>/sample-installation.
include(GNUInstallDirs)

set(ZEB_SAMPLE_DIR ${PROJECT_BINARY_DIR}/sample-installation)
set(ZEB_SAMPLE_STAMP ${PROJECT_BINARY_DIR}/sample-installation.stamp)
file(GLOB_RECURSE ZEB_SAMPLE_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/sample/*)
add_custom_command(OUTPUT ${ZEB_SAMPLE_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ZEB_SAMPLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/sample ${ZEB_SAMPLE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${ZEB_SAMPLE_DIR}/help.txt
  COMMAND $<TARGET_FILE:make_help> ${PROJECT_SOURCE_DIR}/sample/help.txt ${ZEB_SAMPLE_DIR}/ZEB2 > /dev/null
  COMMAND $<TARGET_FILE:make_sample> ${ZEB_SAMPLE_DIR} > /dev/null
  COMMAND ${CMAKE_COMMAND} -E touch ${ZEB_SAMPLE_STAMP}
  DEPENDS make_help make_sample ${ZEB_SAMPLE_SOURCES}
  COMMENT "Making the sample installation with its help files and stock data"
  VERBATIM)
add_custom_target(sample_installation ALL DEPENDS ${ZEB_SAMPLE_STAMP})

install(TARGETS analyzer updater converter dump_record RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/man/analyzer.1 ${PROJECT_SOURCE_DIR}/man/updater.1
              ${PROJECT_SOURCE_DIR}/man/converter.1 ${PROJECT_SOURCE_DIR}/man/dump_record.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/man/zeb2.5 DESTINATION ${CMAKE_INSTALL_MANDIR}/man5)
file(GLOB ZEB_DOC_PAGES ${PROJECT_SOURCE_DIR}/doc/*.md)
list(FILTER ZEB_DOC_PAGES EXCLUDE REGEX ".*/architecture\\.md$")
# Installed, the README lies beside the format pages: its links to
# doc/NAME.md (and their texts) become NAME.md there (made again whenever
# README.md changes).
set(ZEB_INSTALLED_README ${PROJECT_BINARY_DIR}/installed-doc/README.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
file(READ ${PROJECT_SOURCE_DIR}/README.md ZEB_README_TEXT)
string(REPLACE "](doc/" "](" ZEB_README_TEXT "${ZEB_README_TEXT}")
string(REPLACE "[doc/" "[" ZEB_README_TEXT "${ZEB_README_TEXT}")
file(WRITE ${ZEB_INSTALLED_README} "${ZEB_README_TEXT}")
install(FILES ${ZEB_INSTALLED_README} ${ZEB_DOC_PAGES} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${ZEB_SAMPLE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zeb2/sample)
