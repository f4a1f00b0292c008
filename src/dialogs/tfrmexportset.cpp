/*
 * Builds the export options dialog from two tables. The fourteen check boxes are created from
 * `switches`, then one name list per ExportAttribute, filled from exportAttributeNames. The layout
 * puts each attribute's switch above an indented row holding a label and that list. The row is
 * enabled only while the switch is checked, and the remaining switches follow below without rows.
 * options() and setOptions() copy between TExportOptions and the widgets through member pointers,
 * and a switch is found by looking its field up in `switches`, whose index it shares with
 * m_switches.
 */
#include "tfrmexportset.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

using Options = TExportOptions;
using Switch = OptionSwitch<Options>;

// The state file lists the switches in this order, and the state walker follows the creation order.
constexpr std::array<Switch, 14> switches { {
    { u"expGroup", u"Название группы", &Options::expGroup },
    { u"expLogo", u"Логотип", &Options::expLogo },
    { u"expEPG", u"EPG", &Options::expEPG },
    { u"expEmpty", u"Экспортировать пустые аттрибуты", &Options::expEmpty },
    { u"expEPGshift", u"EPG-shift", &Options::expEPGshift },
    { u"expAspect", u"Соотношение сторон", &Options::expAspect },
    { u"expLang", u"Язык аудио", &Options::expLang },
    { u"expLangIdx", u"Номер дорожки", &Options::expLangIdx },
    { u"expPin", u"Защита пин-кодом", &Options::expPin },
    { u"expVolume", u"Громкость (volume)", &Options::expVolume },
    { u"expMono", u"Моно/стерео (mono)", &Options::expMono },
    { u"expTvNum", u"Отображаемый номер канала (tv-number)", &Options::expTvNum },
    { u"expVlcOpt", u"#EXTVLCOPT", &Options::expVlcOpt },
    { u"expOther", u"Прочие атрибуты и директивы", &Options::expOther },
} };

// Ties an attribute's name list to the switch that enables its row, and gives the list its object
// name.
struct NameChoice
{
    bool TExportOptions::*enabledBy;
    QStringView listName;
};

// Indexed by ExportAttribute; the lists are created in this order after all the switches.
constexpr std::array<NameChoice, ExportAttributeCount> nameChoices { {
    { &Options::expGroup, u"attrGroup" },
    { &Options::expLogo, u"attrLogo" },
    { &Options::expEPG, u"attrEPG" },
    { &Options::expEPGshift, u"attrEPGshift" },
    { &Options::expAspect, u"attrAspect" },
    { &Options::expLang, u"attrLang" },
    { &Options::expLangIdx, u"attrLangIdx" },
    { &Options::expPin, u"attrPin" },
} };

// The switches without a name list, laid out below the attribute rows in this order; expEmpty is
// created fourth but shown last.
constexpr std::array plainSwitches { &Options::expVolume, &Options::expMono, &Options::expTvNum,
    &Options::expVlcOpt, &Options::expOther, &Options::expEmpty };

// The cast is only right because nameChoices is indexed by ExportAttribute, so a table index and
// an enumerator agree.
ExportAttribute attributeAt(size_t index)
{
    return ExportAttribute(index);
}

} // namespace

TfrmExportSet::TfrmExportSet(QWidget *parent)
    : OptionsDialog(u"Настройки экспорта"_s, parent)
{
    for (size_t i = 0; i < switches.size(); ++i)
        m_switches[i] = createSwitch(switches[i].name, switches[i].caption);
    for (size_t i = 0; i < nameChoices.size(); ++i) {
        auto *list = new QComboBox(this);
        list->setObjectName(nameChoices[i].listName.toString());
        // A position in this list is the value options() stores for the attribute.
        list->addItems(exportAttributeNames(attributeAt(i)));
        m_attributeLists[i] = list;
    }

    auto *layout = new QVBoxLayout(this);
    for (size_t i = 0; i < nameChoices.size(); ++i) {
        QCheckBox *box = switchFor(nameChoices[i].enabledBy);
        layout->addWidget(box);
        // Every row shares the same caption, and the buddy links it to its own list.
        m_attributeLabels[i] = new QLabel(u"атрибут"_s, this);
        m_attributeLabels[i]->setBuddy(m_attributeLists[i]);
        auto *row = new QHBoxLayout;
        row->addWidget(m_attributeLabels[i]);
        row->addWidget(m_attributeLists[i], 1);
        addIndentedBlock(layout)->addLayout(row);
        // `i` is captured by value so each switch updates only its own row. The direct call after
        // it sets the starting state, because toggled is not emitted for a box's initial state.
        connect(box, &QCheckBox::toggled, this, [this, i] { updateAttributeRow(attributeAt(i)); });
        updateAttributeRow(attributeAt(i));
    }
    for (auto field : plainSwitches)
        layout->addWidget(switchFor(field));
    finishLayout(layout, 294);

    // Loads the defaults; a switch whose state changes emits toggled, which re-enables or disables
    // its row.
    setOptions(TExportOptions {});
}

TExportOptions TfrmExportSet::options() const
{
    TExportOptions options;
    for (size_t i = 0; i < switches.size(); ++i)
        options.*switches[i].field = m_switches[i]->isChecked();
    for (size_t i = 0; i < nameChoices.size(); ++i) {
        // currentIndex() is -1 for an empty list or one with no selection, and that falls back to
        // the attribute's default.
        const int position = m_attributeLists[i]->currentIndex();
        options.*exportAttributeChoice(attributeAt(i))
            = position >= 0 ? position : exportAttributeDefault(attributeAt(i));
    }
    return options;
}

void TfrmExportSet::setOptions(const TExportOptions &options)
{
    for (size_t i = 0; i < switches.size(); ++i)
        m_switches[i]->setChecked(options.*switches[i].field);
    for (size_t i = 0; i < nameChoices.size(); ++i) {
        const ExportAttribute attribute = attributeAt(i);
        // A stored position outside the list falls back too: 7 in a list of 3 items selects the
        // default.
        const int position = options.*exportAttributeChoice(attribute);
        QComboBox *list = m_attributeLists[i];
        list->setCurrentIndex(
            position >= 0 && position < list->count() ? position : exportAttributeDefault(attribute));
    }
}

// Searches the fourteen table entries and returns the box at the same index in m_switches.
QCheckBox *TfrmExportSet::switchFor(bool TExportOptions::*field) const
{
    const auto found = std::find_if(
        switches.begin(), switches.end(), [field](const Switch &s) { return s.field == field; });
    return m_switches[size_t(found - switches.begin())];
}

void TfrmExportSet::updateAttributeRow(ExportAttribute attribute)
{
    // One index serves nameChoices, m_attributeLabels and m_attributeLists alike.
    const auto i = size_t(attribute);
    const bool on = switchFor(nameChoices[i].enabledBy)->isChecked();
    m_attributeLabels[i]->setEnabled(on);
    m_attributeLists[i]->setEnabled(on);
}

} // namespace kanaleya
