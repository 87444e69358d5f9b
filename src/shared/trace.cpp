#include "shared/trace.hpp"

#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/sql/database.hpp"
#include "shared/tables/logs.hpp"

namespace kavro {
namespace {

constexpr std::size_t kept_in_memory = 1 << 20;  // bytes; a traced run of a large payroll writes gigabytes

struct SpooledLine {
    std::string employee;
    std::string concept_code;
    std::string text;
};

using FieldSize = std::uint32_t;  // a line is cut to 1,500 characters, and a code is shorter

void put(std::string& lines, std::string_view field) {
    const auto size = static_cast<FieldSize>(field.size());
    lines.append(reinterpret_cast<const char*>(&size), sizeof size);
    lines.append(field);
}

bool take_field(std::FILE* file, std::string& field) {
    FieldSize size = 0;
    if (std::fread(&size, sizeof size, 1, file) != 1) return false;
    field.resize(size);
    return size == 0 || std::fread(field.data(), size, 1, file) == 1;
}

bool take_field(std::string_view& lines, std::string& field) {
    FieldSize size = 0;
    if (lines.size() < sizeof size) return false;
    std::memcpy(&size, lines.data(), sizeof size);
    lines.remove_prefix(sizeof size);
    if (lines.size() < size) return false;
    field.assign(lines.substr(0, size));
    lines.remove_prefix(size);
    return true;
}

template <class Spool>
bool take(Spool& spool, SpooledLine& line) {
    return take_field(spool, line.employee) && take_field(spool, line.concept_code) && take_field(spool, line.text);
}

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

void Trace::write_slip(std::initializer_list<Piece> pieces) {
    const std::string line = join_pieces(pieces);
    if (report_ != nullptr) report_->note(Undone::set_up_slip, line);
    spool(joined(" set-up: ", line));
}

// A line ends at a NUL that the data brought into it: a server refuses the byte, and would drop the run's whole trace.
void Trace::spool(std::string_view line) {
    put(lines_, employee_);
    put(lines_, trimmed(concept_.view()));
    put(lines_, trimmed(left(line.substr(0, line.find('\0')), decltype(RruRow::nombre)::width)));
    if (lines_.size() > kept_in_memory) spill();
}

void Trace::spill() {
    if (!earlier_lines_) earlier_lines_.reset(std::tmpfile());
    if (earlier_lines_) std::fwrite(lines_.data(), 1, lines_.size(), earlier_lines_.get());
    lines_.clear();
}

// A database made before runs numbered their lines is given the columns; one that refuses them gets the lines alone.
bool Trace::numbers_lines(Database& db) {
    if (!numbered_) {
        try {
            db.add_missing_columns(RruRow::table());
            numbered_ = true;
        } catch (const std::exception&) {
            numbered_ = false;
        }
    }
    return *numbered_;
}

std::string Trace::flush(Database& db) noexcept try {
    // The report stays with the run that it tells of.
    const std::string lines = std::exchange(lines_, {});
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> earlier{earlier_lines_.release(), std::fclose};
    if (lines.empty() && !earlier) return {};

    const bool numbered = numbers_lines(db);
    Transaction transaction{db};
    RruRow row;
    if (numbered) {
        db.lock(RruRow::table());  // two runs that end together take a number each
        row.corrida = db.value<int>("SELECT COALESCE(MAX(CORRIDA), 0) + 1 FROM RRU");
    }
    SpooledLine line;
    const auto insert = [&] {
        if (!numbered) return static_cast<void>(db.execute("INSERT INTO RRU (NOMBRE) VALUES (?)", line.text));
        ++row.linea;
        row.empleado = line.employee;
        row.concepto = line.concept_code;
        row.nombre = line.text;
        db.insert(row);
    };
    if (std::FILE* file = earlier.get()) {
        std::rewind(file);
        while (take(file, line)) insert();
    }
    for (std::string_view rest = lines; take(rest, line);) insert();
    transaction.commit();
    return {};
} catch (const std::exception& failure) {
    return failure.what();
}

}  // namespace kavro
