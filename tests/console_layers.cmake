# Run by CTest: the window is composed from the top, and no include in
# console/ runs back up. form/ builds the window from the tabs; a tab uses the
# window's services and the widgets, never another tab or the form; the frame
# monitor's window and the production station's likewise; the services use only the widgets.
# The table is the house's rule; a new folder needs a row here first.
# cmake -DSOURCE_DIR=<project> -P console_layers.cmake
set(MAY_USE_form "form;tabs;monitor;station;window;widgets")
set(MAY_USE_tabs "window;widgets")
set(MAY_USE_monitor "monitor;window;widgets")
set(MAY_USE_station "station;window;widgets")
set(MAY_USE_window "window;widgets")
set(MAY_USE_widgets "widgets")

set(console ${SOURCE_DIR}/console)
set(failures "")

# The folder of console/ an include names, as the compiler finds it: beside
# the including file first, then from console/, then in window/ and widgets/
# (the two folders included by name). Empty for a header outside console/.
function(console_folder_of including target result)
  get_filename_component(here ${including} DIRECTORY)
  set(found "")
  foreach(candidate "${here}/${target}" "${console}/${target}" "${console}/window/${target}"
          "${console}/widgets/${target}")
    if(EXISTS ${candidate})
      set(found ${candidate})
      break()
    endif()
  endforeach()
  if(found)
    file(RELATIVE_PATH found ${console} ${found})
  endif()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${console} ${console}/*.h ${console}/*.cpp)
foreach(file ${files})
  if(NOT file MATCHES "^(form|tabs|monitor|station|window|widgets)/")
    list(APPEND failures "console/${file}: not in a folder of tests/console_layers.cmake")
    continue()
  endif()
  set(layer ${CMAKE_MATCH_1})
  if(file MATCHES "^tabs/([^/]+)/[^/]+$")
    set(own_tab "tabs/${CMAKE_MATCH_1}/")
  elseif(layer STREQUAL "tabs")
    list(APPEND failures "console/${file}: a tab's file belongs in tabs/<tab>/")
    continue()
  endif()
  file(STRINGS ${console}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" target "${line}")
    console_folder_of(${console}/${file} ${target} resolved)
    if(NOT resolved)
      continue() # the core or the production record
    endif()
    string(REGEX REPLACE "/.*$" "" to_layer "${resolved}")
    if(layer STREQUAL "tabs" AND to_layer STREQUAL "tabs")
      string(FIND "${resolved}" "${own_tab}" at)
      if(NOT at EQUAL 0)
        list(APPEND failures "console/${file}: a tab may not include another tab's console/${resolved}")
      endif()
      continue()
    endif()
    list(FIND MAY_USE_${layer} ${to_layer} allowed)
    if(allowed EQUAL -1)
      list(APPEND failures "console/${file}: ${layer}/ may not include console/${resolved}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(REMOVE_DUPLICATES failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} console files keep to the order form, tabs, monitor, station, window, widgets")
