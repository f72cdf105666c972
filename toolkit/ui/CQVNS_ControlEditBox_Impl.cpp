/*
 * Carries text, typed edits and stepper clicks between Qt widgets and the toolkit's edit box and
 * arrows controls. A typed or pasted change goes from the field's validator through AcceptsText to
 * the control's IsCharAllowed, while text set by the program passes through SetFieldText, which
 * keeps the filter from judging it. An arrow click changes the stepper's own counter, and only the
 * direction of that change reaches the edit box, as StepBy. The arrows find their box through
 * m_pEditBox, so the box needs a native field inside a parent widget before the arrows can be
 * created.
 */
#include "toolkit/ui/CQVNS_ControlEditBox_Impl.h"

#include <QToolButton>
#include <QToolTip>
#include <QValidator>
#include <QVBoxLayout>

#include "toolkit/ui/CQVNS_Dialog_Impl.h"
#include "toolkit/ui/CQV_Dialog.h"

namespace {

// Refuses an edit whose inserted characters the box's filter refuses. The
// inserted part is what lies between the unchanged start and end of the text
// last accepted (the field already holds the new text while it is validated).
class QV_CharFilterValidator : public QValidator {
public:
    explicit QV_CharFilterValidator(CQVNS_NSTextField* pField) : QValidator(pField), m_pField(pField)
    {
        // textChanged comes for typed and for program-set text alike, so m_Last follows the field
        // either way.
        QObject::connect(pField, &QLineEdit::textChanged, this, [this](const QString& text) { m_Last = text; });
    }

    // Compares the new text with m_Last from both ends and judges only the middle. From "1234" to
    // "12x34" the prefix is 2 and the suffix 2, so just "x" is tested. A deletion such as "1234"
    // to "124" leaves an empty middle, which is accepted.
    State validate(QString& input, int&) const override
    {
        const QString& old = m_Last;
        qsizetype prefix = 0;
        const qsizetype maxPrefix = std::min(old.size(), input.size());
        while (prefix < maxPrefix && old[prefix] == input[prefix])
            ++prefix;
        qsizetype suffix = 0;
        // The suffix stops where the prefix ended, so no character counts twice: from "11" to
        // "111" the prefix is 2, the suffix 0, and the extra "1" is still tested.
        while (suffix < old.size() - prefix && suffix < input.size() - prefix &&
               old[old.size() - 1 - suffix] == input[input.size() - 1 - suffix])
            ++suffix;
        const QString inserted = input.mid(prefix, input.size() - prefix - suffix);
        return m_pField->AcceptsText(inserted) ? Acceptable : Invalid;
    }

    // Text the program sets is taken as it is. Judged as typed, text the filter
    // refuses (a padded number) would leave the field marked invalid, and the
    // field lets anything through after an invalid state.
    void Expect(const QString& text) { m_Last = text; }

private:
    CQVNS_NSTextField* m_pField;
    QString m_Last;
};

void SetFieldText(QLineEdit* pField, const QString& text)
{
    // Expect must run before setText, because the field validates inside setText, before
    // textChanged could update m_Last. With both texts equal the inserted part is empty and
    // passes.
    if (auto* filter = dynamic_cast<QV_CharFilterValidator*>(const_cast<QValidator*>(pField->validator())))
        filter->Expect(text);
    pField->setText(text);
}

} // namespace

CQVNS_NSTextField::CQVNS_NSTextField(QWidget* pParent) : QLineEdit(pParent)
{
    setValidator(new QV_CharFilterValidator(this));
    // Return or the focus leaving ends the editing: the box tells its handler.
    QObject::connect(this, &QLineEdit::editingFinished, this, [this] {
        if (auto* box = dynamic_cast<CQV_ControlEditBox*>(m_pCPPControl))
            box->OnEndEditing();
    });
}

// A field with no edit box bound to it accepts everything. A character outside the 16-bit range is
// asked about as two surrogate units, and both must be allowed.
bool CQVNS_NSTextField::AcceptsText(const QString& text) const
{
    auto* box = dynamic_cast<CQV_ControlEditBox*>(m_pCPPControl);
    if (!box)
        return true;
    for (QChar c : text)
        if (!box->IsCharAllowed(char16_t(c.unicode())))
            return false;
    return true;
}

CQVNS_NSSecureTextField::CQVNS_NSSecureTextField(QWidget* pParent) : CQVNS_NSTextField(pParent)
{
    setEchoMode(QLineEdit::Password);
}

CQVNS_EditNSStepper::CQVNS_EditNSStepper(QWidget* pParent) : QWidget(pParent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pUp = new QToolButton(this);
    m_pUp->setArrowType(Qt::UpArrow);
    m_pDown = new QToolButton(this);
    m_pDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {m_pUp, m_pDown}) {
        // A held button repeats its clicked signal, so the value keeps stepping.
        b->setAutoRepeat(true);
        // Without focus of their own the arrows leave the focus in the field, so a click on them
        // does not end the editing.
        b->setFocusPolicy(Qt::NoFocus);
        // Ignored size hints let the two buttons shrink to share whatever height the stepper gets.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        layout->addWidget(b);
    }
    m_pUp->setObjectName("up");
    m_pDown->setObjectName("down");
    QObject::connect(m_pUp, &QToolButton::clicked, this, [this] { Click(+1); });
    QObject::connect(m_pDown, &QToolButton::clicked, this, [this] { Click(-1); });
}

// Replaces the limits with very wide ones, so SetRange has an effect only when called after Attach
// or Create.
void CQVNS_EditNSStepper::Init(CQV_ControlLittleArrows* pArrows)
{
    m_pControlLittleArrows = pArrows;
    m_OldValue = 0;
    m_Max = 9999999.0;
    m_Min = -9999999.0;
}

// Clamps before storing: at value 3 with increment 5 and maximum 7, the sum 8 becomes 7. Another
// click up leaves 7 unchanged, and the box is not stepped.
void CQVNS_EditNSStepper::Click(int direction)
{
    double v = double(m_Value) + direction * m_Increment;
    if (v > m_Max)
        v = m_Max;
    if (v < m_Min)
        v = m_Min;
    m_Value = int(v);
    OnClickStepper();
}

// The box gets one step per change, whatever the increment: a move from 3 to 7 is still
// StepBy(+1).
void CQVNS_EditNSStepper::OnClickStepper()
{
    const int value = m_Value;
    CQV_ControlEditBox* box = m_pControlLittleArrows ? m_pControlLittleArrows->m_pEditBox : nullptr;
    if (box && value > m_OldValue)
        box->StepBy(+1);
    else if (box && value < m_OldValue)
        box->StepBy(-1);
    m_OldValue = value;
}

// ---- edit box bridge ----

void CQVNS_ControlEditBox_Impl::ShowRefusal(const char* pText)
{
    constexpr int kShownMs = 8000;
    QLineEdit* field = GetField();
    if (!field)
        return;
    field->setToolTip(QString());
    // The point is the field's lower left corner in screen coordinates.
    QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())), QString::fromUtf8(pText ? pText : ""), field,
                       QRect(), kShownMs);
}

// Null without a view or when the view is not a line edit; the text methods then do nothing or
// return 0 or false.
QLineEdit* CQVNS_ControlEditBox_Impl::GetField() const
{
    return dynamic_cast<QLineEdit*>(m_pView.data());
}

bool CQVNS_ControlEditBox_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    return pView != nullptr;
}

bool CQVNS_ControlEditBox_Impl::CreateWithText(CQV_Control* pOwner, CQV_Dialog* pParent, const char* pTitle,
                                               const QV_RECT& rect)
{
    auto* field = new CQVNS_NSTextField(nullptr);
    field->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    field->setObjectName(QV_TagToName(pOwner ? pOwner->GetId() : 0));
    // The text goes in before the control is bound, so the box's filter is not asked about it.
    field->setText(QString::fromUtf8(pTitle ? pTitle : ""));
    field->SetCPPControl(pOwner);
    m_pView = field;
    if (pParent && pOwner && !pParent->AddSubview(pOwner)) {
        // The pointer is cleared before the field is deleted, so a failed creation leaves no view
        // behind.
        m_pView = nullptr;
        delete field;
        return false;
    }
    return true;
}

// Counts UTF-16 units, not the UTF-8 bytes GetText delivers: "é" is 1 here but two bytes there.
size_t CQVNS_ControlEditBox_Impl::GetTextLength()
{
    QLineEdit* f = GetField();
    return f ? size_t(f->text().size()) : 0;
}

bool CQVNS_ControlEditBox_Impl::GetText(CQV_String* pText)
{
    QLineEdit* f = GetField();
    if (!f || !pText)
        return false;
    return pText->SetString(f->text().toUtf8().constData());
}

void CQVNS_ControlEditBox_Impl::SetTextNS(const QString& text)
{
    if (QLineEdit* f = GetField())
        SetFieldText(f, text);
}

void CQVNS_ControlEditBox_Impl::SetTextString(const CQV_String& text)
{
    SetText(text.GetString());
}

// A null text empties the field.
void CQVNS_ControlEditBox_Impl::SetText(const char* pText)
{
    if (QLineEdit* f = GetField())
        SetFieldText(f, QString::fromUtf8(pText ? pText : ""));
}

// ---- arrows bridge ----

CQVNS_ControlLittleArrows_Impl::~CQVNS_ControlLittleArrows_Impl()
{
    // Only Create sets m_pMadeView, so a stepper taken over by Attach is not deleted here. If the
    // parent widget has already destroyed the stepper, the guarded pointer is null and the delete
    // does nothing.
    delete m_pMadeView.data();
}

bool CQVNS_ControlLittleArrows_Impl::Attach(QWidget* pView)
{
    m_pView = pView;
    if (auto* stepper = dynamic_cast<CQVNS_EditNSStepper*>(pView))
        stepper->Init(static_cast<CQV_ControlLittleArrows*>(m_pOwner));
    return pView != nullptr;
}

// The stepper becomes a sibling of the edit field, so this fails while the field is missing or has
// no parent.
bool CQVNS_ControlLittleArrows_Impl::Create(CQV_Control* pOwner, CQV_Dialog*, const QV_RECT& rect)
{
    auto* arrows = static_cast<CQV_ControlLittleArrows*>(pOwner);
    CQV_ControlEditBox* box = arrows ? arrows->m_pEditBox : nullptr;
    auto* field = static_cast<QWidget*>(box ? box->GetNativeView() : nullptr);
    if (!field || !field->parentWidget())
        return false;
    auto* stepper = new CQVNS_EditNSStepper(field->parentWidget());
    stepper->setGeometry(int(rect.left), int(rect.top), int(rect.right - rect.left), int(rect.bottom - rect.top));
    // In a layout the arrows take the field's cell with it; placed by the
    // rectangle alone they would stay where the field was before layout.
    QV_PlaceBeside(field, stepper);
    // The counter and the old value that Init resets both start at 0, so the first click is seen
    // as a change in the right direction.
    stepper->SetIntValue(0);
    stepper->Init(arrows);
    // A child added to a parent that is already visible stays hidden until it is shown.
    stepper->show();
    m_pView = stepper;
    m_pMadeView = stepper;
    return true;
}

void CQVNS_ControlLittleArrows_Impl::SetRange(double min, double max)
{
    if (auto* s = dynamic_cast<CQVNS_EditNSStepper*>(m_pView.data())) {
        s->SetMinValue(min);
        s->SetMaxValue(max);
    }
}

void CQVNS_ControlLittleArrows_Impl::SetIncrement(double step)
{
    if (auto* s = dynamic_cast<CQVNS_EditNSStepper*>(m_pView.data()))
        s->SetIncrement(step);
}
