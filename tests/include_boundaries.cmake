# Run by CTest: the core library, the production record, the tool and the
# window stay portable. No file in core/ includes a Qt header; only core/os/
# and core/host/ include the operating system's own headers, hold *_posix.cpp
# or *_win32.cpp files or ask which system they are built for (`_WIN32`,
# `Q_OS_WIN`...); the rest asks them (kComIsSystemPort, kHandleIsDescriptor).
# cmake -DSOURCE_DIR=<project> -P include_boundaries.cmake
set(SYSTEM_HEADERS "termios\\.h|unistd\\.h|dlfcn\\.h|fcntl\\.h|poll\\.h|pwd\\.h|sys/[a-z_]+\\.h|windows\\.h|shellapi\\.h|io\\.h")
set(failures "")

file(GLOB_RECURSE core_files ${SOURCE_DIR}/core/*.h ${SOURCE_DIR}/core/*.cpp)
file(GLOB record_files ${SOURCE_DIR}/record/*.h ${SOURCE_DIR}/record/*.cpp)
file(GLOB tool_files ${SOURCE_DIR}/cli/*.h ${SOURCE_DIR}/cli/*.cpp)
file(GLOB_RECURSE window_files ${SOURCE_DIR}/console/*.h ${SOURCE_DIR}/console/*.cpp)
foreach(file ${core_files} ${record_files} ${tool_files} ${window_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*(include|if|ifdef|ifndef|elif)")
  get_filename_component(name ${file} NAME)
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  set(platform_file OFF)
  if(shown MATCHES "^core/(os|host)/")
    set(platform_file ON)
  elseif(name MATCHES "_(posix|win32)\\.cpp$")
    list(APPEND failures "${shown}: a platform source outside core/os/ and core/host/")
  endif()
  foreach(line ${lines})
    if(shown MATCHES "^core/" AND line MATCHES "<Q[A-Za-z]*[>/]")
      list(APPEND failures "${shown}: Qt header in the core: ${line}")
    endif()
    if(line MATCHES "[<\"](${SYSTEM_HEADERS})[>\"]" AND NOT platform_file)
      list(APPEND failures "${shown}: system header outside core/os/ and core/host/: ${line}")
    endif()
    if(NOT platform_file AND line MATCHES "_WIN32|_WIN64|Q_OS_|__linux__|__APPLE__|__unix__")
      list(APPEND failures "${shown}: a question about the system outside core/os/ and core/host/: ${line}")
    endif()
  endforeach()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH core_files core_count)
list(LENGTH record_files record_count)
list(LENGTH tool_files tool_count)
list(LENGTH window_files window_count)
message(STATUS "${core_count} core, ${record_count} record, ${tool_count} tool and ${window_count} window files keep to "
               "their boundaries")
