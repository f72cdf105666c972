// The bridge may use Qt.
#include <QWidget>

QWidget* QV_MakeView() { return new QWidget; }
