/*
 * Creates controls with their parent, UTF-8 text and object name set in one call, passing each new
 * widget through Named, which hands it back with its own type. A non-null parent owns the widget
 * under Qt's rules, so callers then need not delete it.
 */
#include "widget_factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace console {

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QPushButton(QString::fromUtf8(caption), parent), name);
}

QPlainTextEdit* KeepLastLines(QPlainTextEdit* log)
{
    constexpr int kLogLines = 100000;
    log->setMaximumBlockCount(kLogLines);
    return log;
}

QLabel* NewLabel(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QLabel(QString::fromUtf8(caption), parent), name);
}

QLineEdit* NewEdit(QWidget* parent, const char* name, const char* text, int width)
{
    auto* edit = Named(new QLineEdit(QString::fromUtf8(text), parent), name);
    edit->setFixedWidth(width);
    return edit;
}

QCheckBox* NewCheckBox(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

QRadioButton* NewRadioButton(QWidget* parent, const char* name, const char* caption)
{
    return Named(new QRadioButton(QString::fromUtf8(caption), parent), name);
}

QComboBox* NewChoice(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* combo = Named(new QComboBox(parent), name);
    // Qt makes the first item added to an empty combo box the current one; an empty list leaves
    // the index at -1.
    for (const char* item : items)
        combo->addItem(QString::fromUtf8(item));
    combo->setEditable(false);
    return combo;
}

} // namespace console
