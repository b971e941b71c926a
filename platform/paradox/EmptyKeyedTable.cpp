// The one table the programs create: an empty keyed table with its primary index, in the
// 5.0 layout that the engine itself wrote for such tables (7.x files need a newer engine).

#include "platform/paradox/Errors.h"
#include "platform/paradox/FieldDecoding.h"
#include "platform/paradox/HeaderWriting.h"
#include "platform/paradox/Table.h"
#include "platform/paradox/TableFiles.h"

namespace platform::paradox {

void createEmptyKeyedTable(const std::filesystem::path& dbFile, const std::vector<FieldDef>& fields, int keyFieldCount)
{
    const std::string name = dbFile.string();
    if (keyFieldCount < 1)
        fail(name, "a keyed table needs at least one key field");
    NewTable table;
    table.fields = fields;
    table.keyFieldCount = keyFieldCount;
    table.fileVersion = 11;
    table.codePage = 850;
    table.blockSizeKiB = 2;
    table.tableName = dbFile.filename().string();
    checkNewTable(table, name);

    std::vector<std::pair<std::filesystem::path, std::string>> files;
    files.emplace_back(dbFile, buildTableHeader(table, BlockExtent{}, 0));
    files.emplace_back(companionFile(dbFile, "PX"), buildIndexHeader(table, IndexExtent{BlockExtent{}, 1, 0}));
    for (const FieldDef& field : fields) {
        if (isBlobType(field.type)) {
            files.emplace_back(companionFile(dbFile, "MB"), buildMemoHeaderBlock(1));
            break;
        }
    }
    writeFilesTogether(files);
}

} // namespace platform::paradox
