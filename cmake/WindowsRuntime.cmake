# What a Qt program needs beside it on Windows, in the layout Qt looks for next
# to a program: Qt's DLLs, the platform plugin (platforms/), the Windows style
# (styles/), the MinGW-w64 runtime DLLs, and Qt's own Portuguese texts
# (translations/, from Debian's qt6-translations-l10n).

include(GNUInstallDirs)

set(VR52LQ_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH
    "Folder holding Qt's qtbase_pt_BR.qm (Debian: qt6-translations-l10n)")

# The runtime DLLs Qt's DLLs and the window were linked against.
set(VR52LQ_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "MinGW-w64 runtime ${dll} not found by ${CMAKE_CXX_COMPILER}")
  endif()
  get_filename_component(path "${path}" REALPATH)
  list(APPEND VR52LQ_MINGW_RUNTIME "${path}")
endforeach()

set(VR52LQ_QT_TRANSLATION ${VR52LQ_QT_TRANSLATIONS}/qtbase_pt_BR.qm)
if(NOT EXISTS ${VR52LQ_QT_TRANSLATION})
  message(FATAL_ERROR "${VR52LQ_QT_TRANSLATION} not found (Debian: qt6-translations-l10n): "
                      "without it Qt's buttons and dialogs would be in English")
endif()

# vr52lq_windows_runtime(NAME DIR [QT_MODULES...]): a target NAME that puts
# in DIR what a Qt program there needs: the DLLs of Core, Gui, Widgets and
# QT_MODULES, the plugins, the runtime DLLs and the translations. It copies
# only what changed; the programs in DIR depend on it (vr52lq_shared_runtime).
function(vr52lq_windows_runtime name dir)
  set(commands
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}/platforms ${dir}/styles ${dir}/translations
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VR52LQ_MINGW_RUNTIME} ${dir}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> ${dir}/platforms
      COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> ${dir}/styles
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${VR52LQ_QT_TRANSLATION} ${dir}/translations)
  foreach(module Core Gui Widgets ${ARGN})
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:Qt6::${module}> ${dir})
  endforeach()
  add_custom_target(${name} ${commands} VERBATIM)
endfunction()

# vr52lq_shared_runtime(TARGET DEPLOY): TARGET links the runtime DLLs that
# Qt's DLLs use, and finds them beside it once DEPLOY has run.
function(vr52lq_shared_runtime target deploy)
  set_target_properties(${target} PROPERTIES VR52LQ_SHARED_RUNTIME ON)
  add_dependencies(${target} ${deploy})
endfunction()

# The same files beside the installed window.
function(vr52lq_install_windows_runtime)
  install(FILES ${VR52LQ_MINGW_RUNTIME} $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
          DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/platforms)
  install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION ${CMAKE_INSTALL_BINDIR}/styles)
  install(FILES ${VR52LQ_QT_TRANSLATION} DESTINATION ${CMAKE_INSTALL_BINDIR}/translations)
endfunction()
