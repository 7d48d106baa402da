/*
 * A fixed table of sample paragraphs that tests read through kProse, each paired with the label of
 * a legacy encoding. The text is stored only as UTF-8, so a test that needs the bytes of a page in
 * one of these encodings must convert the text itself, using the label. Russian, Japanese and
 * Chinese each appear twice under different encodings, and French and German share windows-1252.
 * Entries are therefore unique neither by language nor by encoding, only by the pair. Each
 * paragraph runs to several sentences, not a short phrase.
 */
#pragma once

// Realistic prose, a paragraph in each language that pages declaring no
// encoding are commonly written in, with the encoding such pages use.

#include <QByteArray>

namespace testsupport {

// A plain aggregate of three pointers to string literals. Literals have static storage, so the
// pointers stay valid for the whole run, and copying an entry copies only the pointers.
struct Prose {
    // The language's English name, repeated where a language has more than one entry.
    const char* language;
    // All labels here are lowercase, and their separators vary, as in shift_jis and euc-jp.
    const char* encoding; // its label
    // Keeping out '<', '&' and quotes lets a test put the paragraph between tags or inside an
    // attribute without escaping. The French paragraph writes its apostrophes as the typographic
    // ’, not as an ASCII quote.
    const char* text;     // UTF-8, without '<', '&' or quotes
};

// An inline variable, so every translation unit that includes this header shares one array. Its
// length of fifteen comes from the initializer, and std::size or a range-for reads it without a
// separate count. Entries with the same language sit next to each other.
inline const Prose kProse[] = {
    {"Russian", "windows-1251",
     "Привет, мир! Сегодня в Москве стоит тёплая солнечная погода, и многие жители города отправились на прогулку в "
     "парки и скверы. В Парке Горького открылась новая выставка современного искусства, а на набережной играют "
     "уличные музыканты. Синоптики обещают, что хорошая погода продержится до конца недели, поэтому советуем не "
     "упускать возможность провести выходные на свежем воздухе. Вечером в театрах и концертных залах столицы "
     "пройдут премьеры, билеты на которые ещё можно купить."},
    {"Russian", "koi8-r",
     "Наша библиотека работает ежедневно с девяти утра до восьми вечера, кроме воскресенья. Читатели могут взять на "
     "дом до пяти книг сроком на три недели. В читальном зале доступны свежие газеты и журналы, а также старинные "
     "рукописи, которые можно изучать только под присмотром сотрудников. Для детей по субботам проводятся занятия, "
     "на которых рассказывают сказки и учат рисовать. Записаться в библиотеку можно бесплатно, достаточно показать "
     "паспорт и заполнить короткую анкету."},
    {"Czech", "windows-1250",
     "Vítejte na stránkách naší malé rodinné pekárny v Brně. Každé ráno pečeme čerstvý chléb, rohlíky a koláče "
     "podle receptů našich babiček. Používáme pouze kvalitní mouku z místních mlýnů a žádné umělé přísady. V sobotu "
     "nabízíme také tradiční vánočky a buchty s povidly. Objednávky na oslavy a svatby přijímáme telefonicky nebo "
     "e-mailem nejméně tři dny předem. Těšíme se na vaši návštěvu a přejeme vám dobrou chuť!"},
    {"Greek", "windows-1253",
     "Καλώς ήρθατε στην ιστοσελίδα του μικρού μας ξενοδοχείου στη Νάξο. Βρισκόμαστε μόλις πενήντα μέτρα από την "
     "παραλία, σε ένα ήσυχο σημείο με θέα στο Αιγαίο. Όλα τα δωμάτια διαθέτουν κλιματισμό, ψυγείο και μπαλκόνι. Το "
     "πρωινό σερβίρεται κάθε μέρα στην αυλή μας, με φρέσκο ψωμί, τοπικό μέλι και τυρί από τα χωριά του νησιού. Για "
     "κρατήσεις επικοινωνήστε μαζί μας τηλεφωνικά ή μέσω ηλεκτρονικού ταχυδρομείου."},
    {"Hebrew", "windows-1255",
     "ברוכים הבאים לאתר של המסעדה שלנו בירושלים. אנחנו מגישים אוכל ביתי טרי כל יום, עם ירקות מהשוק ולחם שנאפה "
     "בבוקר. התפריט משתנה לפי העונה, ובסוף השבוע יש לנו גם ארוחות בוקר מיוחדות למשפחות. המסעדה פתוחה מיום ראשון עד "
     "יום חמישי משעה שמונה בבוקר ועד עשר בלילה. אפשר להזמין שולחן בטלפון או להגיע בלי הזמנה, תמיד נשמח לראות "
     "אתכם."},
    {"Arabic", "windows-1256",
     "مرحبا بكم في موقع مكتبتنا الصغيرة في وسط المدينة. نقدم لكم مجموعة كبيرة من الكتب العربية والأجنبية في الأدب "
     "والتاريخ والعلوم. يمكنكم استعارة الكتب لمدة أسبوعين مجانا بعد التسجيل في المكتبة. كما ننظم كل يوم خميس أمسية "
     "ثقافية يلتقي فيها القراء مع الكتاب والشعراء. المكتبة مفتوحة كل يوم من الساعة التاسعة صباحا حتى الساعة "
     "السابعة مساء ما عدا يوم الجمعة."},
    {"Turkish", "windows-1254",
     "Küçük kasabamızın resmi internet sitesine hoş geldiniz. Kasabamız, yeşil tepeler ve berrak bir gölün "
     "kıyısında kurulmuştur. Her yıl eylül ayında düzenlenen üzüm festivali, çevre illerden binlerce ziyaretçiyi "
     "ağırlamaktadır. Tarihi çarşımızda el yapımı halılar, bakır kaplar ve yöresel tatlılar bulabilirsiniz. Otobüs "
     "ve tren seferleri hakkında bilgi almak için belediye binasındaki danışma bürosuna başvurabilirsiniz. Güzel "
     "günlerde görüşmek dileğiyle!"},
    {"Thai", "windows-874",
     "ยินดีต้อนรับสู่เว็บไซต์ของร้านกาแฟเล็กๆ ของเราในเชียงใหม่ เราคั่วเมล็ดกาแฟเองทุกสัปดาห์ "
     "โดยใช้เมล็ดกาแฟจากเกษตรกรบนดอยในภาคเหนือ นอกจากกาแฟแล้ว "
     "เรายังมีขนมอบสดใหม่และชาไทยรสชาติดั้งเดิมให้เลือกมากมาย ร้านเปิดทุกวันตั้งแต่เจ็ดโมงเช้าจนถึงหกโมงเย็น "
     "หากต้องการจัดงานเลี้ยงเล็กๆ สามารถติดต่อเราทางโทรศัพท์ได้ตลอดเวลา"},
    {"Japanese", "shift_jis",
     "私たちの小さな旅館は、京都の静かな山あいにあります。創業は明治時代で、百年以上にわたって多くのお客様をお迎え"
     "してきました。客室はすべて畳敷きの和室で、窓からは四季折々の美しい庭園をご覧いただけます。夕食には地元の新鮮"
     "な野菜や川魚を使った懐石料理をご用意しております。温泉は二十四時間ご利用いただけますので、旅の疲れをゆっくり"
     "と癒してください。ご予約はお電話またはメールにて承ります。"},
    {"Japanese", "euc-jp",
     "当社のホームページをご覧いただき、誠にありがとうございます。当社は一九八五年に東京で設立され、主に中小企業向"
     "けの会計ソフトウェアを開発しております。使いやすさと信頼性を第一に考え、お客様の声を製品づくりに生かしてまい"
     "りました。新しいバージョンでは、請求書の作成機能が大幅に改善され、銀行口座との連携も簡単になりました。無料の"
     "体験版をダウンロードして、ぜひ一度お試しください。ご不明な点がございましたら、お気軽にお問い合わせください。"},
    {"Chinese", "gbk",
     "欢迎访问我们的网站。我们是一家位于杭州的小型茶叶公司，专门经营西湖龙井和其他优质绿茶。我们的茶叶全部来自自家"
     "茶园，采用传统手工炒制，保证每一片茶叶的新鲜和香气。每年春天，我们都会邀请客人来茶园参观，亲身体验采茶和制茶"
     "的乐趣。如果您想购买我们的产品，可以通过电话或者电子邮件与我们联系，我们将竭诚为您服务。"},
    {"Chinese", "big5",
     "歡迎光臨本店的網站。我們是一家位於台北老街的傳統糕餅店，已經有超過六十年的歷史。店裡的鳳梨酥、太陽餅和綠豆糕"
     "都是按照祖傳的配方，每天清晨親手製作。我們堅持使用台灣本地的新鮮食材，不添加任何防腐劑。逢年過節的時候，我們"
     "也提供精美的禮盒，適合送給親朋好友。歡迎您來店裡品嚐，也可以透過電話預訂。"},
    {"Korean", "euc-kr",
     "저희 작은 도서관 홈페이지에 오신 것을 환영합니다. 저희 도서관은 서울의 조용한 주택가에 자리 잡고 있으며, "
     "어린이와 어른 모두를 위한 다양한 책을 갖추고 있습니다. 매주 토요일 오전에는 아이들을 위한 동화 읽기 시간이 "
     "있고, 평일 저녁에는 어른들을 위한 독서 모임이 열립니다. 회원 가입은 무료이며, 한 번에 다섯 권까지 이 주 "
     "동안 빌려 갈 수 있습니다. 궁금한 점이 있으시면 언제든지 전화로 문의해 주십시오."},
    {"French", "windows-1252",
     "Bienvenue sur le site de notre petite librairie à Lyon. Depuis plus de trente ans, nous accueillons les "
     "lecteurs curieux dans une ambiance chaleureuse, au cœur du vieux quartier. Vous trouverez chez nous des "
     "romans, des essais, des bandes dessinées et un grand choix de livres pour les enfants. Chaque mois, nous "
     "organisons une rencontre avec un auteur, suivie d’un moment d’échange autour d’un café. N’hésitez pas à nous "
     "rendre visite : notre équipe sera ravie de vous conseiller."},
    {"German", "windows-1252",
     "Herzlich willkommen auf der Seite unseres kleinen Gasthofs im Schwarzwald. Seit über hundert Jahren bewirten "
     "wir hier Wanderer, Familien und Feriengäste mit regionaler Küche. Unsere Zimmer sind gemütlich eingerichtet "
     "und bieten einen schönen Blick auf die Wälder und Hügel. Zum Frühstück gibt es frische Brötchen, "
     "hausgemachte Marmelade und Käse von den Höfen der Umgebung. Im Sommer laden zahlreiche Wanderwege zu "
     "Ausflügen ein, im Winter können Sie Langlauf und Schneeschuhwandern genießen. Wir freuen uns auf Ihren "
     "Besuch!"},
};

} // namespace testsupport
