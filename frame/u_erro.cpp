#include "frame/u_erro.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <QStyle>
#include <QVBoxLayout>

#include "frame/u_talvo.h"
#include "platform/core/errors.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"

namespace qk::frame {

TF_Erro* F_Erro = nullptr;

std::string TextoTecnico(const std::exception& e) {
    if (auto* qe = dynamic_cast<const qk::Exception*>(&e)) return qe->TechnicalText();
    return e.what();
}

std::string TextoParaOUsuario(const std::exception& e,
                              const std::function<std::string(const std::string& mensagem)>& le) noexcept {
    try {
        // A database error that already carries the user's text (a full
        // disk, a damaged file: the database itself may not answer; see
        // platform/db/error_texts.h) is shown as it is.
        if (auto* de = dynamic_cast<const qk::EDatabaseError*>(&e); de && de->TechnicalText() != de->what())
            return e.what();
        return le(e.what());
    } catch (...) {
        // Without the server's text the technical text is all there is.
        try {
            return TextoTecnico(e);
        } catch (...) {
            return {};
        }
    }
}

std::string SqlGravaInconsistencia() {
    return std::string("BEGIN") + "  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;";
}

std::string SqlZeraInconsistencia() {
    // The inconsistency table is a session table: the DELETE reaches only the
    // rows of this session, never those of another user's failed accounting.
    return std::string("BEGIN") + "  TALVO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
           "  DELETE TALVO_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;";
}

TF_Erro::TF_Erro(qk::ui::TApplication* app, QWidget* parent) : qk::ui::TForm(app, parent) {
    SetName("F_Erro");
    setObjectName("F_Erro");
    SetCaption("Mensagem");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    resize(460, 140);   // AjustaAoTexto sizes it to each message

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    auto* top = new QHBoxLayout();
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    Image1->setFixedWidth(60);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->setStyleSheet("QPlainTextEdit { background: transparent; }");
    top->addWidget(Image1);
    top->addWidget(Memo1, 1);
    outer->addLayout(top, 1);

    auto* bottom = new QHBoxLayout();
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setText("&OK");
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setMinimumWidth(90);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    bottom->addStretch(1);
    bottom->addWidget(SpeedButton1);
    outer->addLayout(bottom);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Copiarinformaestcnicas1 = PopupMenu1->addAction(QString::fromUtf8("Copiar informações técnicas"));
    Copiarinformaestcnicas1->setObjectName("Copiarinformaestcnicas1");
    Fechar1 = PopupMenu1->addAction(QStringLiteral("Fechar"));
    Fechar1->setObjectName("Fechar1");
    Fechar1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Fechar1->setShortcutContext(Qt::WindowShortcut);
    addAction(Fechar1);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(Memo1->mapToGlobal(p)); });

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(Fechar1, &QAction::triggered, this, [this] { Guarded([this] { SpeedButton1Click(); }); });
    connect(Copiarinformaestcnicas1, &QAction::triggered, this,
            [this] { Guarded([this] { Copiarinformaestcnicas1Click(); }); });

    OnShow = [this] {
        // Centred on the screen.
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    };
}

void TF_Erro::paintEvent(QPaintEvent* event) {
    // The background picture: a soft vertical gradient with a thin border.
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(250, 250, 252));
    g.setColorAt(1.0, QColor(214, 222, 236));
    p.fillRect(rect(), g);
    p.setPen(QColor(90, 110, 150));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    qk::ui::TForm::paintEvent(event);
}

void TF_Erro::AjustaAoTexto() {
    constexpr int kLarguraMinima = 240, kLarguraMaxima = 440;   // the text's column, in pixels
    const QString texto = Memo1->toPlainText();
    const QFontMetrics fm(Memo1->font());
    const int folgaTexto = 2 * int(Memo1->document()->documentMargin()) + 2 * Memo1->frameWidth() + 4;
    int larguraTexto = kLarguraMinima;
    for (const QString& linha : texto.split(QLatin1Char('\n')))
        larguraTexto = std::max(larguraTexto, fm.horizontalAdvance(linha) + folgaTexto);
    larguraTexto = std::min(larguraTexto, kLarguraMaxima);
    const int alturaTexto =
        fm.boundingRect(QRect(0, 0, larguraTexto - folgaTexto, 1 << 20), Qt::TextWordWrap, texto).height() + folgaTexto;
    const QMargins m = layout()->contentsMargins();
    const int espaco = layout()->spacing() < 0 ? 6 : layout()->spacing();
    int largura = m.left() + Image1->width() + espaco + larguraTexto + m.right();
    int altura = m.top() + std::max(Image1->sizeHint().height(), alturaTexto) + espaco +
                 SpeedButton1->sizeHint().height() + m.bottom();
    if (QScreen* s = screen()) {
        largura = std::min(largura, s->availableGeometry().width() * 9 / 10);
        altura = std::min(altura, s->availableGeometry().height() * 6 / 10);
    }
    resize(largura, altura);
}

void TF_Erro::SpeedButton1Click() { SetModalResult(qk::ui::mrOk); }

std::string TF_Erro::InformacoesTecnicas() const {
    // The memo's text ends with its own line break, so it is one line with
    // a line break inside it, as the list keeps it.
    std::string memo = Memo1->toPlainText().toStdString();
    std::string memoComQuebra;
    for (char c : memo) {
        if (c == '\n')
            memoComQuebra += "\r\n";
        else
            memoComQuebra += c;
    }
    if (!memo.empty()) memoComQuebra += "\r\n";
    const std::string crlf = "\r\n";
    return "****** Mensagem Exibida ******" + crlf + memoComQuebra + crlf + "" + crlf +
           "****** Mensagem Técnica ******" + crlf + sMensagemTecnica + crlf;
}

void TF_Erro::Copiarinformaestcnicas1Click() { qk::ui::SetClipboardText(InformacoesTecnicas()); }

void TF_Erro::InstalaTratador() {
    if (Application()) Application()->SetOnException([this](const std::exception& e) { Translate(e); });
}

void TF_Erro::Translate(const std::exception& e) noexcept {
    if (dynamic_cast<const qk::EAbort*>(&e)) return;
    try {
        if (isVisible()) {
            // An error raised while the dialog is up (by a handler running
            // under its loop) goes to a plain box; the dialog keeps its text.
            qk::ui::MessageDlg(TextoTecnico(e), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
            return;
        }
        const std::string mensagem = e.what();
        if (mensagem.find(kMarcaContabilizacao) != std::string::npos)
            TrataErroContabil(e);
        else
            TrataErroComum(e);
    } catch (...) {
        // The dialog could not be shown: a plain box still tells the user.
        try {
            qk::ui::MessageDlg(TextoTecnico(e), qk::ui::TMsgDlgType::mtError, qk::ui::mbOK);
        } catch (...) {
        }
    }
}

void TF_Erro::TrataErroComum(const std::exception& e) {
    sMensagemTecnica = TextoTecnico(e);
    const std::string amigavel = TextoParaOUsuario(e, [](const std::string& mensagem) {
        auto q = NovaQuery();
        q->SQL().Add(kSqlMensagemErro);
        q->ParamByName("1").SetAsString(mensagem);
        q->Open();
        return q->FieldByName("mensagem").AsString();
    });
    Memo1->setPlainText(QString::fromStdString(amigavel));
    AjustaAoTexto();
    ShowModal();
}

void TF_Erro::TrataErroContabil(const std::exception& e) {
    if (!OnListaInconsistencias) {
        TrataErroComum(e);
        return;
    }
    // Recording the inconsistencies: when it fails there is nothing to list,
    // and the original error is shown as an ordinary one.
    try {
        auto q = NovaQuery();
        q->SQL().Add(SqlGravaInconsistencia());
        q->ExecSQL();
    } catch (...) {
        TrataErroComum(e);
        return;
    }

    std::exception_ptr falha;
    try {
        OnListaInconsistencias(Application());
    } catch (...) {
        falha = std::current_exception();
    }

    // Clearing, also after a failure of the list.
    try {
        auto q = NovaQuery();
        q->SQL().Add(SqlZeraInconsistencia());
        q->ExecSQL();
    } catch (...) {
        if (!falha) falha = std::current_exception();
    }

    if (falha) {
        try {
            std::rethrow_exception(falha);
        } catch (const qk::EAbort&) {
        } catch (const std::exception& f) {
            TrataErroComum(f);
        }
    }
}

} // namespace qk::frame
