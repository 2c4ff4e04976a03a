#pragma once
#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

// Reads per second over the last minute, painted: the total as a filled
// line, the selected tag's over it. Painting 60 points costs nothing at the
// few repaints a second the summary asks for, so no chart library is needed
// (and none has to be found for Windows).
class ReadRateChart : public QWidget {
    Q_OBJECT
public:
    explicit ReadRateChart(QWidget* parent = nullptr);

    // Oldest second first; `tagName` empty when no tag is selected.
    void SetSeries(std::vector<uint32_t> total, std::vector<uint32_t> tag, const QString& tagName);

    const std::vector<uint32_t>& Total() const { return total_; }
    const std::vector<uint32_t>& Tag() const { return tag_; }
    const QString& TagName() const { return tagName_; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<uint32_t> total_;
    std::vector<uint32_t> tag_;
    QString tagName_;
};
