#pragma once
// What the user reads for the database errors that no friendly-text table can
// explain: the disk is full, the file is damaged, the statement was cancelled,
// the text is not valid SQL. Every driver maps its own errors of these kinds
// here, so the user reads the same Portuguese sentence whichever database is
// behind the connection: what happened and what to do, then the driver's text
// for support.
//
//   throw DatabaseError(DatabaseErrorKind::DiskFull, "database or disk is full", code);
//   // what():          "Não há espaço livre no disco ... tente novamente.\nDetalhe técnico: database or disk is full"
//   // TechnicalText(): "database or disk is full"
//
// The error dialog and the command line show what() as it is (see
// frame::TextoParaOUsuario); the dialog's "copy technical information" carries
// TechnicalText().
#include <exception>
#include <string>

#include "platform/core/errors.h"

namespace qk::db {

// Kinds of database error, with what each driver maps to them.
//                SQLite                                   PostgreSQL (SQLSTATE)
enum class DatabaseErrorKind {
    Syntax,       // "near ...: syntax error", "incomplete   42601 syntax_error
                  // input", "unrecognized token"
    TooComplex,   // "parser stack overflow", "Expression    54001 statement_too_complex, 54xxx
                  // tree is too large", too many terms
    DiskFull,     // SQLITE_FULL                             53100 disk_full
    OutOfMemory,  // SQLITE_NOMEM                            53200 out_of_memory, other 53xxx
    IoError,      // SQLITE_IOERR                            58030 io_error
    Damaged,      // SQLITE_CORRUPT, SQLITE_NOTADB           XX001 data_corrupted, XX002 index_corrupted
    Busy,         // SQLITE_BUSY, SQLITE_LOCKED              (55P03 stays ORA-00054, a friendly-text row)
    Connection,   // (none)                                  08xxx connection_exception
    Cancelled,    // SQLITE_INTERRUPT (Connection::Cancel)   57014 query_canceled
    NotAllowed,   // ATTACH, PRAGMA, extension loading       VACUUM, COPY, DO, SET, DISCARD, ... (the
                  //                                         translator refuses them)
};

// The technical text of a cancelled statement, as the server gives it.
inline constexpr const char* kCancelledText = "ORA-01013: user requested cancel of current operation";

// The Portuguese sentence for the kind (no detail).
inline std::string UserErrorSentence(DatabaseErrorKind kind) {
    switch (kind) {
    case DatabaseErrorKind::Syntax:
        return "A instrução SQL não está escrita corretamente e não foi executada. Corrija o critério ou a "
               "instrução (palavras, vírgulas, aspas e parênteses) e tente novamente.";
    case DatabaseErrorKind::TooComplex:
        return "O critério ou a instrução é complexo demais para o banco de dados (condições ou parênteses "
               "aninhados em excesso) e não foi executado. Simplifique o critério, dividindo-o em partes "
               "menores, e tente novamente.";
    case DatabaseErrorKind::DiskFull:
        return "Não há espaço livre no disco do banco de dados: a operação não foi gravada. Libere espaço no "
               "disco e tente novamente.";
    case DatabaseErrorKind::OutOfMemory:
        return "Faltou memória para concluir a operação, que não foi gravada. Feche outras janelas e programas "
               "e tente novamente.";
    case DatabaseErrorKind::IoError:
        return "Erro de leitura ou gravação no disco do banco de dados: a operação não foi concluída. Verifique o "
               "disco (ou a rede, se o banco de dados estiver em outra máquina) e tente novamente; se o erro "
               "continuar, chame o suporte.";
    case DatabaseErrorKind::Damaged:
        return "O banco de dados está danificado e não pôde ser lido. Não continue trabalhando nele: restaure a "
               "cópia de segurança mais recente e chame o suporte.";
    case DatabaseErrorKind::Busy:
        return "O banco de dados está ocupado por outro usuário ou programa. Aguarde alguns instantes e tente "
               "novamente.";
    case DatabaseErrorKind::Connection:
        return "A conexão com o banco de dados foi perdida: a operação não foi concluída. Verifique a rede e o "
               "servidor e tente novamente.";
    case DatabaseErrorKind::Cancelled:
        return "A operação foi cancelada pelo usuário.";
    case DatabaseErrorKind::NotAllowed:
        return "Esta instrução não existe no SQL do sistema e não é permitida (comandos próprios do banco de "
               "dados, como ATTACH e PRAGMA do SQLite ou VACUUM, COPY e SET do PostgreSQL).";
    }
    return {};
}

// The sentence and, when `detail` is not empty, a second line
// "Detalhe técnico: <detail>".
inline std::string UserErrorText(DatabaseErrorKind kind, const std::string& detail) {
    std::string text = UserErrorSentence(kind);
    if (!detail.empty()) text += "\nDetalhe técnico: " + detail;
    return text;
}

// The error to raise: message UserErrorText(kind, detail), technical text
// `detail` (kCancelledText for Cancelled when `detail` is empty), error code `code`.
inline EDatabaseError DatabaseError(DatabaseErrorKind kind, const std::string& detail, int code = 0) {
    const std::string technical =
        detail.empty() && kind == DatabaseErrorKind::Cancelled ? std::string(kCancelledText) : detail;
    return EDatabaseError(UserErrorText(kind, technical), technical, code);
}

// Whether an error is a statement cancelled by Connection::Cancel (the user
// asked for it: screens put back what they showed and say nothing more).
inline bool IsCancellation(const std::exception& e) {
    const std::string technical = [&] {
        if (auto* x = dynamic_cast<const qk::Exception*>(&e)) return x->TechnicalText();
        return std::string(e.what());
    }();
    return technical.rfind("ORA-01013", 0) == 0;
}

} // namespace qk::db
