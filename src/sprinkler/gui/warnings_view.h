#pragma once

#include "sprinkler/schematic/data_file_source.h"

#include <QListWidget>

#include <vector>

// What the data says that the calculation passes over in silence: branch
// lines that join nothing, start nodes written more than once, segments of
// zero length. A click on one goes to its line in the editor.
class NetworkWarnings : public QListWidget {
    Q_OBJECT
public:
    explicit NetworkWarnings(QWidget* parent = nullptr);

    void setWarnings(const std::vector<sprinkler::NetworkWarning>& warnings);
    const std::vector<sprinkler::NetworkWarning>& warnings() const { return warnings_; }

signals:
    void warningChosen(const sprinkler::NetworkWarning& warning);

private:
    std::vector<sprinkler::NetworkWarning> warnings_;
};
