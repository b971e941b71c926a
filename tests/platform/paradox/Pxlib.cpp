/*
 * Reads a Paradox table through pxlib into plain structs, so that tests can compare it with the
 * project's own reader, and asks pxlib to check a primary index file against its table. A Document
 * wraps one pxlib handle whose error callback appends each message to a vector the caller
 * supplies, so that vector must outlive the handle. readWithPxlib opens the file, copies the
 * header values and field names, then fetches the records one at a time. It turns each pxlib value
 * into a PxlibCell and releases pxlib's allocations through the document's own free function.
 * pxlibIndexErrors opens the table and then the index, and returns every message pxlib reported.
 */
#include "tests/platform/paradox/Pxlib.h"

// pxlib is a C library whose header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <stdexcept>

namespace paradox_test {

namespace {

// Error handler given to PX_new3. The data pointer is the address of the errors vector passed at
// creation, so messages are appended in the order pxlib reports them; the handle and level
// arguments are ignored.
void collectError(pxdoc_t*, int, const char* message, void* data)
{
    static_cast<std::vector<std::string>*>(data)->push_back(message);
}

// Owns one pxdoc_t and is not copyable, so the handle is released exactly once.
struct Document {
    // Only the vector's address is kept, so the vector must live at least as long as this
    // Document.
    explicit Document(std::vector<std::string>& errors)
        : doc(PX_new3(collectError, nullptr, nullptr, nullptr, &errors))
    {
    }
    ~Document()
    {
        // PX_close runs only after a successful open, and always before PX_delete frees the
        // handle.
        if (opened)
            PX_close(doc);
        PX_delete(doc);
    }
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    // On failure the message joins the text with everything collected so far, e.g. "pxlib cannot
    // open T.DB: first second".
    void open(const std::filesystem::path& file, const std::vector<std::string>& errors)
    {
        if (PX_open_file(doc, file.c_str()) < 0) {
            std::string message = "pxlib cannot open " + file.string() + ":";
            for (const std::string& error : errors)
                message += " " + error;
            throw std::runtime_error(message);
        }
        opened = true;
    }
    pxdoc_t* doc;
    bool opened = false;
};

} // namespace

PxlibTable readWithPxlib(const std::filesystem::path& file)
{
    PxlibTable table;
    // The table is declared first, so pxlib's messages land directly in table.errors.
    Document document(table.errors);
    document.open(file, table.errors);
    pxdoc_t* doc = document.doc;
    pxhead_t* head = doc->px_head;
    table.fileVersion = head->px_fileversion;
    table.records = PX_get_num_records(doc);
    table.keyFields = head->px_primarykeyfields;
    table.codePage = head->px_doscodepage;
    const int fieldCount = PX_get_num_fields(doc);
    for (int i = 0; i < fieldCount; ++i)
        table.fieldNames.emplace_back(PX_get_field(doc, i)->px_fname);
    for (int record = 0; record < table.records; ++record) {
        pxval_t** values = PX_retrieve_record(doc, record);
        // A failed record read stops the whole read instead of producing a short table.
        if (values == nullptr)
            throw std::runtime_error("pxlib cannot read record " + std::to_string(record) + " of " + file.string());
        std::vector<PxlibCell> row;
        for (int i = 0; i < fieldCount; ++i) {
            pxval_t* value = values[i];
            PxlibCell cell;
            cell.isNull = value->isnull != 0;
            switch (value->type) {
            case pxfAlpha:
            case pxfBytes:
                // Alpha and bytes copy exactly len bytes, so embedded zero bytes survive; a NULL
                // value leaves text empty.
                if (!cell.isNull && value->value.str.val != nullptr)
                    cell.text.assign(value->value.str.val, static_cast<std::size_t>(value->value.str.len));
                break;
            case pxfNumber:
            case pxfCurrency:
            case pxfTimestamp:
                cell.number = value->value.dval;
                break;
            default:
                // Any other type (short, long, autoincrement, logical, date, time) is read from
                // the integer member.
                cell.integer = value->value.lval;
                break;
            }
            // A string value owns a separate buffer, which must be freed before the value that
            // points to it.
            if (value->type == pxfAlpha || value->type == pxfBytes) {
                if (value->value.str.val != nullptr)
                    doc->free(doc, value->value.str.val);
            }
            doc->free(doc, value);
            row.push_back(cell);
        }
        // The pointer array is freed last, after every value it points to.
        doc->free(doc, values);
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Returns an empty list when pxlib accepts the index. A table that cannot be opened throws; an
// index that cannot be opened returns early with its own message.
std::vector<std::string> pxlibIndexErrors(const std::filesystem::path& dbFile, const std::filesystem::path& pxFile)
{
    std::vector<std::string> errors;
    Document table(errors);
    table.open(dbFile, errors);
    // A second handle for the index shares the same collector, so its messages join the table's in
    // one list.
    pxdoc_t* index = PX_new3(collectError, nullptr, nullptr, nullptr, &errors);
    if (PX_open_file(index, pxFile.c_str()) < 0) {
        PX_delete(index);
        errors.push_back("cannot open the index");
        return errors;
    }
    // The table takes the index over and closes it with itself.
    if (PX_read_primary_index(index) < 0 || PX_add_primary_index(table.doc, index) < 0)
        errors.push_back("the index was refused");
    return errors;
}

} // namespace paradox_test
