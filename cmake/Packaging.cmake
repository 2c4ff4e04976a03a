# Where an installed terminal keeps its files, and the Debian package that
# carries them. The programs install themselves (install(TARGETS) beside each).

include(GNUInstallDirs)

# Windows has an installer of its own (scripts/package-windows); the desktop
# entry, the manual page and the Debian package are for Linux.
if(WIN32)
  return()
endif()

set(VR52LQ_APP_ID org.vr52lq.terminal)
set(VR52LQ_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

if(VR52LQ_WINDOW)
  install(FILES ${VR52LQ_PACKAGING_DIR}/${VR52LQ_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${VR52LQ_PACKAGING_DIR}/${VR52LQ_APP_ID}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${VR52LQ_PACKAGING_DIR}/${VR52LQ_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()

# Manual pages are installed compressed, as Debian keeps them: one for each
# program the package carries.
set(VR52LQ_MAN_PAGES vr52lq-cli vr52lq-sim)
if(VR52LQ_WINDOW)
  list(APPEND VR52LQ_MAN_PAGES vr52lq)
endif()
set(VR52LQ_MAN_FILES)
foreach(page ${VR52LQ_MAN_PAGES})
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND gzip -9 -n -c ${VR52LQ_PACKAGING_DIR}/${page}.1 > ${compressed}
                     DEPENDS ${VR52LQ_PACKAGING_DIR}/${page}.1
                     VERBATIM)
  list(APPEND VR52LQ_MAN_FILES ${compressed})
endforeach()
add_custom_target(vr52lq_man_pages ALL DEPENDS ${VR52LQ_MAN_FILES})
install(FILES ${VR52LQ_MAN_FILES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vr52lq)
set(CPACK_PACKAGE_VENDOR "Equipe VR52LQ")
set(CPACK_PACKAGE_CONTACT "Equipe VR52LQ <vr52lq@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal de teste e configuração do leitor de tags VR52LQ")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
# The summary above is the first line; CPack indents these as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A janela (vr52lq) testa e configura um leitor de tags de radiofrequência
VR52LQ numa porta serial. Vem com a ferramenta de linha de comando
vr52lq-cli e com o leitor simulado vr52lq-sim.")
# The libraries come from what the programs link; the window also needs Qt's
# platform plugins, which no program links directly, and the record the
# PostgreSQL client, which it opens at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(VR52LQ_PACKAGE_DEPENDS)
if(VR52LQ_RECORD_POSTGRES)
  list(APPEND VR52LQ_PACKAGE_DEPENDS libpq5)
endif()
if(VR52LQ_WINDOW)
  list(APPEND VR52LQ_PACKAGE_DEPENDS qt6-qpa-plugins)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, qt6-translations-l10n")
endif()
list(JOIN VR52LQ_PACKAGE_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
include(CPack)
