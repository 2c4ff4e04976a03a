#pragma once
#include <QString>

#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// Controls are created with the names the technician's documentation uses,
// as Qt object names too, so that tests and screenshots find them by name.
// Captions and texts are UTF-8.
namespace console {

template <class W>
W* Named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption);
QLabel* NewLabel(QWidget* parent, const char* name, const char* caption);
QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text, int width = 70);
QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* caption);
QRadioButton* NewRadioButton(QWidget* parent, const char* name, const char* caption);
// A list to choose from, without typing.
QComboBox* NewChoice(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// A log memo left running for a shift keeps its last 100,000 lines: its
// memory stays bounded and the oldest lines leave the view first.
QPlainTextEdit* KeepLastLines(QPlainTextEdit* log);

} // namespace console
