/*
 * Shows a region as three editable numbers and turns what is typed back into a region. The
 * constructor fills the boxes from PlaceOf, and OK passes their text to ReadPlace, which gives
 * either a refusal or a new region. m_region is replaced only on success, so after Cancel or a
 * refusal it still holds the region the dialog was opened with.
 */
#include "GoToDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

#include "platform/dialogs/QtUserPrompts.h"
#include "view/RegionText.h"

namespace {

constexpr int kDigitsShown = 26;  // the edit boxes' width in characters

}  // namespace

CGoToDialog::CGoToDialog(const CStackItem& current, std::int32_t resolution, QWidget* parent)
    : QDialog(parent), m_region(current), m_nResolution(resolution) {
    setWindowTitle(QStringLiteral("Go To"));
    auto* form = new QFormLayout(this);
    const RegionPlace place = PlaceOf(current);
    const double values[] = {place.real, place.imaginary, place.side};
    const char* labels[] = {"Centre, &real part:", "Centre, &imaginary part:", "&Side:"};
    // Values, labels and boxes share one index, and OnOK reads the boxes back in this order.
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        m_edits[i] = new QLineEdit(QString::fromStdString(SignificantDigits(values[i])), this);
        m_edits[i]->setMinimumWidth(m_edits[i]->fontMetrics().averageCharWidth() * kDigitsShown);
        form->addRow(QString::fromLatin1(labels[i]), m_edits[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    // OK goes through OnOK, not straight to accept, so that the text is checked before the dialog
    // closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &CGoToDialog::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_edits[0]->setFocus();
    m_edits[0]->selectAll();
}

// A refused place keeps the dialog open, with the field at fault selected.
void CGoToDialog::OnOK() {
    const TypedPlace typed{m_edits[0]->text().toStdString(), m_edits[1]->text().toStdString(),
                           m_edits[2]->text().toStdString()};
    const auto read = ReadPlace(typed, m_region, m_nResolution);
    if (const auto* refusal = std::get_if<PlaceRefusal>(&read)) {
        platform::QtUserPrompts(this).ShowMessage(refusal->message,
                                                  platform::UserPrompts::Icon::Warning,
                                                  platform::UserPrompts::Buttons::Ok);
        // The field's value serves as an index into m_edits, so it must follow the order of the
        // boxes; at() throws for one past the last.
        QLineEdit* edit = m_edits.at(static_cast<std::size_t>(refusal->field));
        edit->setFocus();
        edit->selectAll();
        return;
    }
    m_region = std::get<CStackItem>(read);
    accept();
}
