#pragma once

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

namespace Kvtml {

// The most attributes that an element may have. KVTML's have one or two; Qt's reader takes
// a time that grows with the square of an element's attributes (10^5 of them: minutes).
constexpr int maxAttributes = 100;
// The most attributes that the DTD's attribute-list declarations may declare, all together.
// Qt's reader compares each with every one declared before it, and every attribute of every
// start tag with all of them.
constexpr int maxDeclaredAttributes = 100;
// The most characters that the references to entities may put in the document, all
// together. Qt's reader reads each reference's text anew (up to 4096 characters a
// reference, a thousand times the reference's own length).
constexpr qsizetype maxEntityCharacters = 10'000'000;

// Hands the bytes of a KVTML file to the XML reader, and ends the reading before the reader
// takes in what would cost it a time that grows faster than the file: an element with more
// than maxAttributes (a start tag's '=' outside quoted values), a DTD that declares more than
// maxDeclaredAttributes, or entities whose references give more than maxEntityCharacters.
// It follows XML's grammar as far as that needs: start tags, end tags, comments, CDATA
// sections and processing instructions in the content, and in the DOCTYPE's internal subset
// the declarations (ELEMENT, ATTLIST, ENTITY, NOTATION) with their quoted literals,
// processing instructions, comments and references to parameter entities. Entities that the
// DTD declares are expanded where Qt's reader expands them (a parameter entity between
// declarations, a general one in the content), so that the markup of their text is counted
// too. At what Qt's reader refuses (a conditional section, which XML allows only in the
// external subset, or a declaration of another kind) it stops: the reader gets the bytes
// that hold it, and nothing after them, so that its own error is reported. Bytes are read as
// characters of one byte, or of two where the file is UTF-16 (as its first bytes tell), so that a
// byte of a character is never taken for '<'.
class AttributeLimit : public QIODevice
{
public:
    explicit AttributeLimit(QIODevice *source);
    ~AttributeLimit() override;

    bool isSequential() const override { return true; }
    bool failed() const { return m_failed; }
    // A failure of the device read from, whose errorString() is then the text.
    bool sourceFailed() const { return m_sourceFailed; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    enum class State {
        Text,
        Reference,          // after '&' in the text
        Open,               // after '<'
        Bang,               // after "<!"
        StartTag,           // its name and attributes
        Literal,            // a quoted value or literal, up to its closing quote
        EndTag,             // and any tag that cannot hold attributes
        Comment,            // after "<!--"
        Cdata,              // after "<![CDATA["
        Instruction,        // after "<?"
        Doctype,            // after "<!DOCTYPE", up to the internal subset or the end
        Subset,             // the internal subset, between declarations
        ParameterReference, // after '%' there
        SubsetOpen,         // after '<' there
        SubsetBang,         // after "<!" there: the declaration's keyword
        SubsetComment,      // after "<!--" there
        SubsetInstruction,  // after "<?" there
        Declaration,        // ELEMENT, NOTATION, and an ENTITY after its name
        AttributeList,      // after "<!ATTLIST"
        EntityName,         // after "<!ENTITY": '%' and the name
        EntityValue,        // after its opening quote
        SubsetEnd,          // after the ']' that ends the internal subset
        Ended,              // at what Qt's reader refuses: nothing more is handed over
    };
    struct Entity
    {
        QString text; // the replacement text, character references resolved
        bool literal = false;
        bool expanding = false;
    };
    using Entities = QHash<QString, std::shared_ptr<Entity>>;

    qint64 scan(const char *data, qint64 count);
    bool take(uchar byte);
    bool character(char32_t c);
    bool step(char32_t c);
    bool expand(const std::shared_ptr<Entity> &entity);
    bool opensLiteral(char32_t c);
    bool refuse(const QString &reason);
    bool end();
    void addEntity();

    QIODevice *m_source;
    bool m_failed = false;
    bool m_sourceFailed = false;
    bool m_ended = false;
    QString m_refusal;
    qint64 m_bytes = 0;
    uchar m_first[2] = {};
    int m_width = 1;
    bool m_littleEndian = true;
    uchar m_half = 0;
    State m_state = State::Text;
    int m_marks = 0; // of the characters that open or close the markup under way
    int m_attributes = 0;
    int m_declaredAttributes = 0;
    char32_t m_quote = 0;
    State m_unquoted = State::Text; // where the literal under way ends
    qsizetype m_line = 1;
    QString m_word;               // the keyword, name or reference under way
    QString m_entityName;         // of the entity declaration under way
    QString m_entityValue;        // its text so far
    QString m_characterReference; // under way in its text, after '&'
    bool m_inReference = false;
    bool m_parameterEntity = false;
    Entities m_generalEntities;
    Entities m_parameterEntities;
    bool m_declaredGeneralEntity = false;
    std::shared_ptr<Entity> m_reference; // a reference just read, to be expanded
    qsizetype m_entityCharacters = 0;
};

} // namespace Kvtml
