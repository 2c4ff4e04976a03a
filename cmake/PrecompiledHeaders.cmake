# Headers that nearly every source of a kind includes, compiled once a target
# (or once for a family of tests) instead of once a source: parsing Qt's and
# GoogleTest's headers is most of the build's time. Every source still
# includes what it uses itself, so -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# builds the same program without them.

# The window's sources and its tests.
set(VR52LQ_WINDOW_PCH <QApplication> <QCheckBox> <QComboBox> <QLabel> <QLineEdit> <QPlainTextEdit>
    <QPushButton> <QRadioButton> <QString> <QTableWidget> <QTabWidget> <QTimer> <QWidget>
    <functional> <memory> <string> <vector>)

# The GoogleTest programs.
set(VR52LQ_GTEST_PCH <gtest/gtest.h> <chrono> <cstdint> <functional> <memory> <string> <thread> <vector>)

# vr52lq_shared_pch(TARGET FIRST HEADERS...): TARGET compiles HEADERS once
# when it is the first of its family (FIRST unset), and reuses FIRST's
# otherwise. Prints the family's first target into FIRST.
macro(vr52lq_shared_pch target first)
  if(${first})
    target_precompile_headers(${target} REUSE_FROM ${${first}})
  else()
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set(${first} ${target})
  endif()
endmacro()
