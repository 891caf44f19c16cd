#!/usr/bin/env bash
# The layers hold: the veil knows nothing of the panel or the application object, pure and shared
# code include no widget header, the code shared with the magnifier none of the program's, and
# the product carries no test double.
set -u
src="$1"; bin="$2"; status=0
if grep -rnE '#include "gui/(app|panel)/' "$src/gui/veil"; then
    echo "the veil includes the panel or the application object"; status=1
fi
if grep -rnE '#include "gui/' "$src/core"; then
    echo "pure code includes a gui header"; status=1
fi
if grep -rnE '#include <(QtWidgets/|QWidget|QApplication|QDialog|QLabel|QMenu|QAbstractButton|QToolButton|QSlider|QCheckBox|QMessageBox|QFileDialog|QPushButton|QLayout|QVBoxLayout)' "$src/core" "$src/shared"; then
    echo "pure or shared code includes a widget header"; status=1
fi
if grep -rnE '#include "(core|gui)/' "$src/shared"; then
    echo "the library shared with the magnifier includes the program's own code"; status=1
fi
if nm -C "$bin" | grep -q FakePlatform; then
    echo "the product binary contains the test double"; status=1
fi
exit $status
