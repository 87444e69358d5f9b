#include "shared/trace.hpp"

#include <utility>

#include "runtime/sql/database.hpp"
#include "shared/tables/logs.hpp"

namespace kavro {
namespace {

constexpr std::size_t kept_in_memory = 1 << 20;  // bytes; a traced run of a large payroll writes gigabytes

}  // namespace

void Trace::write(std::initializer_list<Piece> pieces, Because because) {
    const std::string line = join_pieces(pieces);
    if (because == Because::always && report_ != nullptr && tells_missing_setting(line)) {
        report_->note(Undone::missing_setting, line);
    }
    spool(line);
}

void Trace::write_missing_setting(std::initializer_list<Piece> pieces, bool switched_on) {
    const std::string line = join_pieces(pieces);
    if (report_ != nullptr) report_->note(Undone::missing_setting, line);
    if (switched_on) spool(line);
}

void Trace::spool(const std::string& line) {
    lines_ += trimmed(left(line, decltype(RruRow::nombre)::width));
    lines_ += '\0';
    if (lines_.size() > kept_in_memory) spill();
}

void Trace::spill() {
    if (!earlier_lines_) earlier_lines_.reset(std::tmpfile());
    if (earlier_lines_) std::fwrite(lines_.data(), 1, lines_.size(), earlier_lines_.get());
    lines_.clear();
}

void Trace::flush(Database& db) noexcept try {
    // The report stays with the run that it tells of.
    const std::string lines = std::exchange(lines_, {});
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> earlier{earlier_lines_.release(), std::fclose};
    if (lines.empty() && !earlier) return;

    Transaction transaction{db};
    std::string line;
    const auto take = [&](char byte) {
        if (byte != '\0') return line.push_back(byte);
        db.execute("INSERT INTO RRU (NOMBRE) VALUES (?)", line);
        line.clear();
    };
    if (std::FILE* file = earlier.get()) {
        std::rewind(file);
        for (int byte = std::getc(file); byte != EOF; byte = std::getc(file)) take(static_cast<char>(byte));
    }
    for (const char byte : lines) take(byte);
    transaction.commit();
} catch (const std::exception&) {
    return;
}

}  // namespace kavro
