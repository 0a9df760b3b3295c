#include "catalog/txd_relations.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog/catalog_queues.h"
#include "catalog/make_label.h"
#include "platform/core/fixed_string.h"
#include "platform/files/file.h"
#include "platform/files/odbc/odbc_driver.h"

namespace catalog {
namespace {

using platform::ClipView;

constexpr std::string_view kRelationshipPrefix = "FK_";
constexpr std::string_view kSystemTable = "SYSTEM TABLE";
// The labels of a block's FILE and RELATED_FILE lines are padded to this width.
constexpr size_t kLabelWidth = 29;
constexpr size_t kBlockIndent = 28;
constexpr size_t kPartIndent = 30;
constexpr size_t kFileToRelatedFieldIndent = 34;
constexpr size_t kRelatedToFileFieldIndent = 32;

std::string Blanks(size_t n) { return std::string(n, ' '); }

std::string Padded(std::string label) {
  if (label.size() < kLabelWidth) label.resize(kLabelWidth, ' ');
  return label;
}

// "PRE:key", or nothing without a key.
std::string KeyReference(std::string_view prefix, std::string_view key_label) {
  return key_label.empty() ? std::string() : std::string(prefix) + ":" + std::string(key_label);
}

// Table names as the SQLite source compares them: ASCII letters without regard to case.
std::string FoldCase(std::string_view name) {
  std::string out(name);
  for (char& ch : out) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  }
  return out;
}

bool IsSystemTable(const TablesQueueRecord& row) { return row.TABLETYPE == kSystemTable; }

// The field label of `column` in a table written (its label as that FILE's record has it).
std::string LabelOf(const TableKeys& keys, std::string_view column, bool oracle) {
  const auto found = keys.column_labels.find(ClipView(column));
  return found != keys.column_labels.end() ? found->second : ColumnLabel(column, oracle);
}

// The label of the key on one side of a relation over the column labelled `column`. A key
// that starts with the column serves the relation; of those, the index named `relationship`
// (given for the first file) comes first. Only when no key starts with the column: the index
// named `relationship`, else the first index that holds the column at all; else none.
std::string RelationKey(const TableKeys& keys, std::string_view column,
                        std::string_view relationship, bool oracle) {
  const TableKeyRow* leading = nullptr;
  const TableKeyRow* named = nullptr;
  const TableKeyRow* holding = nullptr;
  for (const TableKeyRow& k : keys.rows) {
    const bool over_column = LabelOf(keys, k.column, oracle) == column;
    const bool is_named = !relationship.empty() && k.index_label == relationship;
    if (over_column && k.first) {
      if (is_named) return k.key_label;
      if (leading == nullptr) leading = &k;
    }
    if (is_named && named == nullptr) named = &k;
    if (over_column && holding == nullptr) holding = &k;
  }
  if (leading != nullptr) return leading->key_label;
  if (named != nullptr) return named->key_label;
  return holding != nullptr ? holding->key_label : std::string();
}

// The label of the key on one side of a relation over the columns labelled `columns`, in key
// order. A relation over one column takes its key as RelationKey does. Over several, a key
// serves only when its leading components are the columns in that order: of those the index
// named `relationship` (given for the first file) comes first, else the first of them; else none.
std::string BlockKey(const TableKeys& keys, const std::vector<std::string>& columns,
                     std::string_view relationship, bool oracle) {
  if (columns.size() == 1) return RelationKey(keys, columns.front(), relationship, oracle);
  const TableKeyRow* leading = nullptr;
  for (size_t i = 0; i < keys.rows.size(); ++i) {
    if (!keys.rows[i].first) continue;
    // The index starting here: its rows up to the next index's first.
    size_t n = 0;
    while (n < columns.size() && i + n < keys.rows.size() && (n == 0 || !keys.rows[i + n].first) &&
           LabelOf(keys, keys.rows[i + n].column, oracle) == columns[n]) {
      ++n;
    }
    if (n < columns.size()) continue;
    const TableKeyRow& k = keys.rows[i];
    if (!relationship.empty() && k.index_label == relationship) return k.key_label;
    if (leading == nullptr) leading = &k;
  }
  return leading != nullptr ? leading->key_label : std::string();
}

// A key sequence number as the catalog writes it; 0 when it is none.
int KeySequence(std::string_view text) {
  text = ClipView(text);
  int seq = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seq);
  return error == std::errc() && end == text.data() + text.size() ? seq : 0;
}

platform::files::FileDeclaration SysrelDeclaration(std::string_view connect_string,
                                                   SysrelRecord& record) {
  platform::files::FileDeclaration d;
  d.label = "SysrelFile";
  d.name = "sysrel";
  d.owner = std::string(connect_string);
  d.layout = &SysrelLayout();
  d.record = &record;
  return d;
}

template <class R>
platform::RecordLayout RelationLayout(std::string_view prefix) {
  using platform::DecimalField;
  using platform::Field;
  return platform::MakeLayout<R>(
      prefix, DecimalField<&R::CCOLUMN>("CCOLUMN", 11, 0), DecimalField<&R::GRBIT>("GRBIT", 11, 0),
      DecimalField<&R::ICOLUMN>("ICOLUMN", 11, 0), Field<&R::SZCOLUMN>("SZCOLUMN"),
      Field<&R::SZOBJECT>("SZOBJECT"), Field<&R::SZREFERENCEDCOLUMN>("SZREFERENCEDCOLUMN"),
      Field<&R::SZREFERENCEDOBJECT>("SZREFERENCEDOBJECT"),
      Field<&R::SZRELATIONSHIP>("SZRELATIONSHIP"));
}

}  // namespace

const platform::RecordLayout& RelationsQueueRecord::Layout() {
  static const platform::RecordLayout layout = RelationLayout<RelationsQueueRecord>("SRQ");
  return layout;
}

const platform::RecordLayout& SysrelLayout() {
  static const platform::RecordLayout layout = RelationLayout<SysrelRecord>("SYSREL");
  return layout;
}

void ReadSysrelTable(std::string_view connect_string, platform::QueueBase& relations) {
  SysrelRecord SYSREL;
  platform::files::File file(SysrelDeclaration(connect_string, SYSREL),
                             platform::files::MakeOdbcDriver());
  file.Close();
  // A source without the table is no error: there are simply no relations from it.
  if (!file.Open(platform::files::kReadWrite | platform::files::kDenyWrite)) return;
  const platform::RecordLayout& from = SysrelLayout();
  const platform::RecordLayout& to = relations.layout();
  if (file.Set()) {
    while (file.Next()) {
      for (size_t n = 1; n <= from.FieldCount(); ++n) {
        const size_t target = to.Find(from.field(n).name);
        if (target != 0) relations.SetText(target, platform::GetFieldText(from.field(n), &SYSREL));
      }
      relations.Add();
    }
  }
  file.Close();
}

RelationWriter::RelationWriter(CatalogSource& catalog, TxdRunState& state, bool system_tables)
    : catalog_(catalog), state_(state), system_tables_(system_tables) {}

void RelationWriter::WriteRelations(const LineSink& line) {
  RelationsQueue.Free();
  owners_.clear();
  relations_.clear();
  CollectForeignKeyRelations();
  if (RelationsQueue.Records() == 0) ReadSysrel();
  if (RelationsQueue.Records() > 0) WriteRelationBlocks(line);
}

void RelationWriter::CollectForeignKeyRelations() {
  std::vector<TableName> tables;
  for (size_t n = 1; n <= TablesQueue.Records(); ++n) {
    const TablesQueueRecord row = TablesQueue.entry(n);
    if (!system_tables_ && IsSystemTable(row)) continue;
    tables.emplace_back(ClipView(row.OWNER), ClipView(row.ORGINALTABLENAME));
  }
  collected_.clear();

  if (!catalog_.ForeignKeysScanCatalog()) {
    for (size_t read = 0; read < tables.size(); ++read) {
      const TableName& table = tables[read];
      catalog_.ReadForeignKeys(table.second, table.first);
      for (size_t i = 1; i <= ForeignKeysQueue.Records(); ++i) {
        AddForeignKey(ForeignKeysQueue.entry(i), table, read);
      }
    }
    TakeCollectedRows();
    return;
  }

  // The same rows in the same order, read once per table through the tables that hold the
  // foreign keys: the source lists the keys referring to a table by walking its tables in
  // their catalog order (the order of TablesQueue as read), each table's keys in its own
  // order. So the rows are gathered per referred table in that walk, then taken in the order
  // of the referred tables.
  std::map<TableName, size_t> position;
  for (size_t i = 0; i < tables.size(); ++i) {
    position.emplace(TableName(tables[i].first, FoldCase(tables[i].second)), i);
  }
  // Each row with the read that gave it: the rows of one foreign key come from one read.
  std::vector<std::vector<std::pair<size_t, ForeignKeysQueueRecord>>> referring(tables.size());
  for (size_t read = 0; read < tables.size(); ++read) {
    catalog_.ReadForeignKeysOf(tables[read].second, tables[read].first);
    for (size_t i = 1; i <= ForeignKeysQueue.Records(); ++i) {
      ForeignKeysQueueRecord row = ForeignKeysQueue.entry(i);
      const auto found = position.find(
          TableName(ClipView(row.PKTABLE_SCHEM), FoldCase(ClipView(row.PKTABLE_NAME))));
      if (found != position.end()) referring[found->second].emplace_back(read, std::move(row));
    }
  }
  for (size_t i = 0; i < tables.size(); ++i) {
    for (const auto& [read, row] : referring[i]) AddForeignKey(row, tables[i], read);
  }
  TakeCollectedRows();
}

void RelationWriter::AddForeignKey(const ForeignKeysQueueRecord& row,
                                   const TableName& primary_table, size_t read) {
  const TableName foreign_table(ClipView(row.FKTABLE_SCHEM), ClipView(row.FKTABLE_NAME));
  // A table without a FILE here (another owner's, a system table, one filtered out) has no
  // prefix and no keys to relate.
  if (!state_.written.contains(foreign_table)) return;
  CollectedRow collected;
  RelationsQueueRecord& SRQ = collected.row;
  SRQ.SZOBJECT = foreign_table.second;
  SRQ.SZCOLUMN = row.FKCOLUMN_NAME.view();
  // The table asked for, as the dictionary names it: a source that matches names without
  // regard to case reports the name as the foreign key wrote it.
  SRQ.SZREFERENCEDOBJECT = primary_table.second;
  SRQ.SZREFERENCEDCOLUMN = row.PKCOLUMN_NAME.view();
  if (ClipView(SRQ.SZREFERENCEDCOLUMN).empty()) {
    // A foreign key written without its columns refers to the primary key; the source then
    // leaves the column out, so it is taken from the primary key by the key sequence.
    const std::vector<std::string>& primary = KeysOf(primary_table).primary_key;
    const int seq = KeySequence(row.KEY_SEQ);
    if (seq >= 1 && static_cast<size_t>(seq) <= primary.size()) {
      SRQ.SZREFERENCEDCOLUMN = primary[static_cast<size_t>(seq) - 1];
    }
  }
  SRQ.SZRELATIONSHIP =
      std::string(kRelationshipPrefix) + primary_table.second + foreign_table.second;
  collected.foreign_owner = foreign_table.first;
  collected.primary_owner = primary_table.first;
  collected.name = ClipView(row.FK_NAME);
  collected.key_seq = KeySequence(row.KEY_SEQ);
  collected.read = read;
  collected_.push_back(std::move(collected));
}

void RelationWriter::TakeCollectedRows() {
  // The foreign keys, each the collected rows of its pairs, in the order of their first rows.
  // A named key gathers the rows of its name between its two tables in one read; a key
  // without a name (as SQLite reports them) its run of sequence numbers 1, 2, ... there.
  using Tables = std::tuple<size_t, std::string, std::string, std::string, std::string>;
  std::vector<std::vector<size_t>> keys;
  std::map<std::pair<Tables, std::string>, size_t> named;
  std::map<Tables, std::vector<size_t>> unnamed;
  for (size_t i = 0; i < collected_.size(); ++i) {
    const CollectedRow& c = collected_[i];
    const Tables tables(c.read, c.foreign_owner, std::string(ClipView(c.row.SZOBJECT)),
                        c.primary_owner, std::string(ClipView(c.row.SZREFERENCEDOBJECT)));
    size_t key = keys.size();
    if (!c.name.empty()) {
      key = named.emplace(std::make_pair(tables, c.name), keys.size()).first->second;
    } else if (c.key_seq > 1) {
      for (size_t k : unnamed[tables]) {
        if (collected_[keys[k].back()].key_seq == c.key_seq - 1) {
          key = k;
          break;
        }
      }
    }
    if (key == keys.size()) {
      keys.emplace_back();
      if (c.name.empty()) unnamed[tables].push_back(key);
    }
    keys[key].push_back(i);
  }

  // A key equal to an earlier one in its tables and pairs was read twice; it is written once.
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  std::set<std::tuple<std::string, std::string, std::string, std::string, Pairs>> written;
  for (std::vector<size_t>& key : keys) {
    std::stable_sort(key.begin(), key.end(), [&](size_t a, size_t b) {
      return collected_[a].key_seq < collected_[b].key_seq;
    });
    const CollectedRow& first = collected_[key.front()];
    Pairs pairs;
    std::vector<size_t> rows;
    for (size_t i : key) {
      const RelationsQueueRecord& r = collected_[i].row;
      std::pair<std::string, std::string> pair(ClipView(r.SZCOLUMN),
                                               ClipView(r.SZREFERENCEDCOLUMN));
      // A pair the source lists twice within one key counts once.
      if (std::find(pairs.begin(), pairs.end(), pair) != pairs.end()) continue;
      pairs.push_back(std::move(pair));
      rows.push_back(i);
    }
    if (!written
             .emplace(first.foreign_owner, std::string(ClipView(first.row.SZOBJECT)),
                      first.primary_owner, std::string(ClipView(first.row.SZREFERENCEDOBJECT)),
                      std::move(pairs))
             .second) {
      continue;
    }
    std::vector<size_t>& relation = relations_.emplace_back();
    for (size_t i : rows) {
      RelationsQueue.buffer = collected_[i].row;
      RelationsQueue.Add();
      owners_.emplace_back(collected_[i].foreign_owner, collected_[i].primary_owner);
      relation.push_back(RelationsQueue.Records());
    }
  }
  collected_.clear();
}

void RelationWriter::ReadSysrel() {
  const size_t before = RelationsQueue.Records();
  catalog_.ReadSysrel(RelationsQueue);
  // The rows of one relationship between the same two tables, in the order of the first; a row
  // without a relationship's name is a relation of its own.
  std::map<std::tuple<std::string, std::string, std::string>, size_t> named;
  const size_t first_relation = relations_.size();
  for (size_t n = before + 1; n <= RelationsQueue.Records(); ++n) {
    const RelationsQueueRecord row = RelationsQueue.entry(n);
    const std::string_view name = ClipView(row.SZRELATIONSHIP);
    size_t relation = relations_.size();
    if (!name.empty()) {
      relation = named
                     .emplace(std::make_tuple(std::string(ClipView(row.SZOBJECT)),
                                              std::string(ClipView(row.SZREFERENCEDOBJECT)),
                                              std::string(name)),
                              relations_.size())
                     .first->second;
    }
    if (relation == relations_.size()) relations_.emplace_back();
    relations_[relation].push_back(n);
  }
  constexpr size_t kIcolumn = 3;  // the pair's place in its relationship
  for (size_t r = first_relation; r < relations_.size(); ++r) {
    std::stable_sort(relations_[r].begin(), relations_[r].end(), [&](size_t a, size_t b) {
      return RelationsQueue.EntryNumber(a, kIcolumn) < RelationsQueue.EntryNumber(b, kIcolumn);
    });
  }
}

const TableKeys& RelationWriter::KeysOf(const TableName& table) {
  auto found = state_.table_keys.find(table);
  if (found != state_.table_keys.end()) return found->second;
  // A table the run did not write (a name from sysrel): read as the key writer reads it.
  catalog_.ReadColumns(table.second, table.first);
  PrepareTableKeys(catalog_, table.second, table.first);
  return state_.table_keys.emplace(table, TakeTableKeys(state_.oracle)).first->second;
}

const std::pair<const TableName, WrittenTable>* RelationWriter::WrittenFile(
    const TableName& table) const {
  const auto found = state_.written.find(table);
  if (found != state_.written.end()) return &*found;
  if (!table.first.empty()) return nullptr;
  for (const auto& entry : state_.written) {
    if (entry.first.second == table.second) return &entry;
  }
  return nullptr;
}

void RelationWriter::WriteRelationBlocks(const LineSink& line) {
  line("[RELATIONS]");
  line("");
  line("");
  const bool oracle = state_.oracle;
  for (const std::vector<size_t>& relation : relations_) {
    const size_t first = relation.front();
    const RelationsQueueRecord row = RelationsQueue.entry(first);
    const bool has_owners = first <= owners_.size();
    const TableName object(has_owners ? owners_[first - 1].first : std::string(),
                           ClipView(row.SZOBJECT));
    const TableName referenced(has_owners ? owners_[first - 1].second : std::string(),
                               ClipView(row.SZREFERENCEDOBJECT));
    if (object == referenced) continue;
    const auto* file = WrittenFile(object);
    const auto* related = WrittenFile(referenced);
    if (file == nullptr || related == nullptr) continue;
    const std::string& file_label = file->second.label;
    const std::string& related_label = related->second.label;
    const TableKeys& file_keys = KeysOf(file->first);
    const TableKeys& related_keys = KeysOf(related->first);
    // The field labels of the pairs, in key-sequence order.
    std::vector<std::string> columns;
    std::vector<std::string> related_columns;
    for (size_t n : relation) {
      const RelationsQueueRecord pair = RelationsQueue.entry(n);
      columns.push_back(LabelOf(file_keys, pair.SZCOLUMN, oracle));
      related_columns.push_back(LabelOf(related_keys, pair.SZREFERENCEDCOLUMN, oracle));
    }
    const std::string file_key =
        BlockKey(file_keys, columns, MakeLabel(row.SZRELATIONSHIP), oracle);
    const std::string related_key = BlockKey(related_keys, related_columns, {}, oracle);

    const std::string& p1 = file->second.prefix;
    const std::string& p2 = related->second.prefix;
    line(Blanks(kBlockIndent) + "RELATION,MANY:ONE");
    line(Padded(file_label) + " FILE(" + KeyReference(p1, file_key) + ")");
    line(Padded(related_label) + " RELATED_FILE(" + KeyReference(p2, related_key) + ")");
    if (!related_key.empty()) {
      line(Blanks(kPartIndent) + "FILE_TO_RELATED_KEY");
      for (size_t i = 0; i < columns.size(); ++i) {
        line(Blanks(kFileToRelatedFieldIndent) + "FIELD(" + p1 + ":" + columns[i] + "," + p2 + ":" +
             related_columns[i] + ")");
      }
      line(Blanks(kPartIndent) + "END");
    }
    line(Blanks(kPartIndent) + "RELATED_FILE_TO_KEY");
    for (size_t i = 0; i < columns.size(); ++i) {
      line(Blanks(kRelatedToFileFieldIndent) + "FIELD(" + p2 + ":" + related_columns[i] + "," + p1 +
           ":" + columns[i] + ")");
    }
    line(Blanks(kPartIndent) + "END");
    line(Blanks(kBlockIndent) + "END");
    line("");
  }
}

}  // namespace catalog
