#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

// A titled box of radio buttons laid out in columns, with one selected item.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& title, const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const; // -1 when none is selected
    void setItemIndex(int index);
    int count() const;

private:
    QButtonGroup* group_;
};
