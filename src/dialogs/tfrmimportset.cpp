/*
 * Builds the import options dialog: twenty check boxes are created from the `switches` table, then
 * arranged by field rather than by table order. The thirteen attribute switches come first, then a
 * sunken rule, the reformat switch with an indented note and its five replace switches, and the
 * duplicate check last. The replace switches are enabled only while the reformat switch is
 * checked. options() and setOptions() copy each field through its member pointer, so every box
 * maps to exactly one TImportOptions field.
 */
#include "tfrmimportset.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace kanaleya {

namespace {

using Options = TImportOptions;
using Switch = OptionSwitch<Options>;

// The state file lists the switches in this order, and the state walker follows the creation order.
constexpr std::array<Switch, 20> switches { {
    { u"impGroup", u"Название группы (group-title, group, #EXTGRP)", &Options::impGroup },
    { u"impLogo", u"Логотип (tvg-logo)", &Options::impLogo },
    { u"impEPG", u"EPG (tvg-id,tvg-name,epg-id,epg_id,epgid)", &Options::impEPG },
    { u"impReformat", u"Переформатировать настройки каналов", &Options::impReformat },
    { u"impChkDup", u"Проверить на дубликаты каналов (по адресу)", &Options::impChkDup },
    { u"impReformatName", u"Заменить имя", &Options::impReformatName },
    { u"impReformatGroup", u"Заменить группу", &Options::impReformatGroup },
    { u"impReformatLogo", u"Заменить лого", &Options::impReformatLogo },
    { u"impReformatEPG", u"Заменить EPG", &Options::impReformatEPG },
    { u"impEPGShift", u"EPG-shift (tzshift,tvg-shift,epg-shift,offset)", &Options::impEPGShift },
    { u"impRation", u"Соотношение сторон (ratio,aspect,aspect-ratio)", &Options::impRation },
    { u"impLang", u"Язык (lang,audiolang)", &Options::impLang },
    { u"impLangIdx", u"Номер дорожки (lang_idx,audiotrack,audio-track)", &Options::impLangIdx },
    { u"impPin", u"Защита пин-кодом (pincode,restrict,restricted)", &Options::impPin },
    { u"impVolume", u"Громкость (volume)", &Options::impVolume },
    { u"impMono", u"Моно/стерео (mono)", &Options::impMono },
    { u"impTvNum", u"Отображаемый номер канала (tv-number)", &Options::impTvNum },
    { u"impVlcOpt", u"#EXTVLCOPT", &Options::impVlcOpt },
    { u"impReformatCHNUM", u"Заменить отображаемый номер канала", &Options::impReformatCHNUM },
    { u"impOther", u"Прочие атрибуты и директивы", &Options::impOther },
} };

// Layout order above the rule, which differs from the table order used for creation and state.
constexpr std::array attributeSwitches { &Options::impGroup, &Options::impLogo, &Options::impEPG,
    &Options::impEPGShift, &Options::impRation, &Options::impLang, &Options::impLangIdx, &Options::impPin,
    &Options::impVolume, &Options::impMono, &Options::impTvNum, &Options::impVlcOpt, &Options::impOther };

// The switches that only mean something while impReformat is on.
constexpr std::array reformatSwitches { &Options::impReformatName, &Options::impReformatGroup,
    &Options::impReformatLogo, &Options::impReformatEPG, &Options::impReformatCHNUM };

} // namespace

TfrmImportSet::TfrmImportSet(QWidget *parent)
    : OptionsDialog(u"Настройки импорта"_s, parent)
{
    for (size_t i = 0; i < switches.size(); ++i)
        m_switches[i] = createSwitch(switches[i].name, switches[i].caption);

    auto *layout = new QVBoxLayout(this);
    for (auto field : attributeSwitches)
        layout->addWidget(switchFor(field));

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);

    layout->addWidget(switchFor(&Options::impReformat));
    // Plain text keeps the caption from being read as markup; the placeholder role draws it dimmed
    // like a hint.
    auto *source = new QLabel(u"согласно настройкам из файла  channels.dat"_s, this);
    source->setTextFormat(Qt::PlainText);
    source->setForegroundRole(QPalette::PlaceholderText);
    QVBoxLayout *reformatBlock = addIndentedBlock(layout);
    reformatBlock->addWidget(source);
    for (auto field : reformatSwitches)
        reformatBlock->addWidget(switchFor(field));

    layout->addWidget(switchFor(&Options::impChkDup));
    finishLayout(layout, 294);

    // Connected before setOptions so that loading options which change impReformat also updates
    // the replace switches. The direct call covers loads that leave it unchanged, since toggled is
    // then not emitted.
    connect(
        switchFor(&Options::impReformat), &QCheckBox::toggled, this, &TfrmImportSet::updateReformatSwitches);
    updateReformatSwitches();
    setOptions(TImportOptions {});
}

TImportOptions TfrmImportSet::options() const
{
    TImportOptions options;
    // Disabled replace switches still report their checked state, so their fields are copied as
    // well.
    for (size_t i = 0; i < switches.size(); ++i)
        options.*switches[i].field = m_switches[i]->isChecked();
    return options;
}

void TfrmImportSet::setOptions(const TImportOptions &options)
{
    for (size_t i = 0; i < switches.size(); ++i)
        m_switches[i]->setChecked(options.*switches[i].field);
}

// Looks the field up in the table and returns the box at the same index in m_switches.
QCheckBox *TfrmImportSet::switchFor(bool TImportOptions::*field) const
{
    const auto found = std::find_if(
        switches.begin(), switches.end(), [field](const Switch &s) { return s.field == field; });
    return m_switches[size_t(found - switches.begin())];
}

void TfrmImportSet::updateReformatSwitches()
{
    const bool on = switchFor(&Options::impReformat)->isChecked();
    for (auto field : reformatSwitches)
        switchFor(field)->setEnabled(on);
}

} // namespace kanaleya
