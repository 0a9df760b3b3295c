// The relations section of the TXD dictionary: one RELATION block per relation between two
// tables of the dictionary, with a FIELD line for each of its column pairs. The relations come
// from the foreign keys the source reports (SQLForeignKeys) or, when it reports none, from a
// table named `sysrel` laid out like the relationship table of desktop databases.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalog/catalog_queues.h"
#include "catalog/txd_writer.h"
#include "catalog/txd_writer_source.h"
#include "platform/core/fixed_string.h"
#include "platform/core/queue.h"
#include "platform/core/record.h"

namespace catalog {

// One column pair of a relation. SZOBJECT is the first file of the block (the many side, the
// table that holds the foreign key), SZREFERENCEDOBJECT the related file (the one side).
struct RelationsQueueRecord {
  platform::Decimal CCOLUMN;  // PDECIMAL(11,0), carried from sysrel
  platform::Decimal GRBIT;    // PDECIMAL(11,0), carried from sysrel
  platform::Decimal ICOLUMN;  // PDECIMAL(11,0), carried from sysrel
  // sysrel's columns are CSTRING(256); the fields hold the catalog's names whole.
  CatalogName SZCOLUMN;
  CatalogName SZOBJECT;
  CatalogName SZREFERENCEDCOLUMN;
  CatalogName SZREFERENCEDOBJECT;
  // "FK_" and two table names.
  platform::CString<2 * kCatalogNameSize + 4> SZRELATIONSHIP;
  static const platform::RecordLayout& Layout();
};

// SYSREL, the record of the table `sysrel`: the same eight fields, named as its columns
// (ccolumn, grbit, icolumn, szColumn, szObject, szReferencedColumn, szReferencedObject,
// szRelationship; the sources compare column names without regard to case).
using SysrelRecord = RelationsQueueRecord;
const platform::RecordLayout& SysrelLayout();

// Adds every row of the table `sysrel` of the source that `connect_string` connects to at the
// end of `relations`, field by field; nothing when the source has no such table.
void ReadSysrelTable(std::string_view connect_string, platform::QueueBase& relations);

// WriteRelations and its steps, over the state of one TXD run after its tables were written.
class RelationWriter {
 public:
  using LineSink = std::function<void(std::string_view)>;

  // `state` is borrowed for the writer's life; its table_keys serve the key lookups and
  // receive the keys of tables read anew.
  RelationWriter(CatalogSource& catalog, TxdRunState& state, bool system_tables);
  RelationWriter(const RelationWriter&) = delete;
  RelationWriter& operator=(const RelationWriter&) = delete;

  // Empties RelationsQueue, collects the foreign keys, reads sysrel when they gave nothing,
  // and writes the blocks when there is at least one row.
  void WriteRelations(const LineSink& line);

  // One row per column pair of every foreign key between two tables of the dictionary, with
  // the primary-key tables in TablesQueue order and, within one, the foreign keys in the order
  // the source reports their first rows; the rows of one foreign key (its name, or for a key
  // without a name its run of key sequence numbers, between the same two tables) follow each
  // other in key-sequence order. A foreign key equal to an earlier one in its tables and column
  // pairs (read twice) is left out.
  void CollectForeignKeyRelations();
  // The rows of sysrel as listed; the rows of one relationship (the same szRelationship between
  // the same two tables) are one relation, its pairs in the order of their icolumn.
  void ReadSysrel();
  // "[RELATIONS]", two empty lines and one block per relation. Relations of a table to itself
  // and relations naming a table without a FILE in this dictionary give no block.
  void WriteRelationBlocks(const LineSink& line);

  platform::Queue<RelationsQueueRecord> RelationsQueue;

 private:
  // A row of a foreign key as read, before the rows of each foreign key are brought together.
  struct CollectedRow {
    RelationsQueueRecord row;
    std::string foreign_owner;  // of SZOBJECT
    std::string primary_owner;  // of SZREFERENCEDOBJECT
    std::string name;           // the foreign key's name; empty when the source gives none
    int key_seq = 0;
    size_t read = 0;  // which catalog read gave it
  };

  void AddForeignKey(const ForeignKeysQueueRecord& row, const TableName& primary_table,
                     size_t read);
  // RelationsQueue, owners_ and relations_ from the collected rows, one foreign key each.
  void TakeCollectedRows();
  const TableKeys& KeysOf(const TableName& table);
  // The FILE written for `table`; for a name without an owner (from sysrel), the first FILE
  // of that name. Null when the dictionary has none.
  const std::pair<const TableName, WrittenTable>* WrittenFile(const TableName& table) const;

  CatalogSource& catalog_;
  TxdRunState& state_;
  const bool system_tables_;
  std::vector<CollectedRow> collected_;
  // The owners (of SZOBJECT, of SZREFERENCEDOBJECT) of RelationsQueue's rows collected from the
  // foreign keys, row n at n - 1. The rows of sysrel have none: they name tables by name only.
  std::vector<std::pair<std::string, std::string>> owners_;
  // Each relation to write: the numbers of its rows in RelationsQueue, in key-sequence order.
  std::vector<std::vector<size_t>> relations_;
};

}  // namespace catalog
