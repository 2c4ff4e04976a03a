/*
 * Builds a titled grid of radio buttons whose ids in the button group equal the item positions, so
 * the selection is read and set by index.
 */
#include "tradiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TRadioGroup::TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
        group_->addButton(button, i);
        // Fills row by row: with 2 columns, item 3 lands in row 1, column 1. `columns` must not be
        // zero.
        layout->addWidget(button, i / columns, i % columns);
    }
}

int TRadioGroup::itemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    // An index that has no button leaves the selection as it was.
    if (auto* button = group_->button(index))
        button->setChecked(true);
}

int TRadioGroup::count() const
{
    return static_cast<int>(group_->buttons().size());
}
