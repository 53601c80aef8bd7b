// The standard headers and the Qt Widgets headers the project's views include
// most (see Standard.h).
#include "Standard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
