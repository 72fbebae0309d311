# vodi_precompile(TARGET KIND [OWN])
#
# Precompiles the Qt and standard headers that nearly every file includes. The
# first target of a kind compiles them; every later target of the same kind
# reuses that header (REUSE_FROM), so each kind is compiled once per build.
# Kinds: core (widget-free libraries), ui (widget libraries), test and test_ui
# (test executables, which add GoogleTest; executables are compiled as PIE and
# cannot reuse a library's header). OWN gives a target its own header: g++
# refuses a header made while a macro was defined that the user does not define,
# so a target with private compile definitions neither reuses nor lends.
set(VODI_PCH_core
    <QByteArray> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QMap> <QObject> <QSet> <QString>
    <QStringList> <QVariant> <algorithm> <functional> <memory> <optional> <utility> <vector>)
set(VODI_PCH_ui ${VODI_PCH_core}
    <QAction> <QApplication> <QComboBox> <QDialog> <QDialogButtonBox> <QGridLayout> <QHBoxLayout>
    <QIcon> <QKeyEvent> <QLabel> <QLineEdit> <QMainWindow> <QMenu> <QPainter> <QPushButton>
    <QVBoxLayout> <QWidget>)
set(VODI_PCH_test ${VODI_PCH_core} <gtest/gtest.h>)
set(VODI_PCH_test_ui ${VODI_PCH_ui} <gtest/gtest.h>)

function(vodi_precompile target kind)
  cmake_parse_arguments(ARG "OWN" "" "" ${ARGN})
  get_property(owner GLOBAL PROPERTY VODI_PCH_OWNER_${kind})
  if(ARG_OWN)
    target_precompile_headers(${target} PRIVATE ${VODI_PCH_${kind}})
  elseif(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${VODI_PCH_${kind}})
    set_property(GLOBAL PROPERTY VODI_PCH_OWNER_${kind} ${target})
  endif()
endfunction()
