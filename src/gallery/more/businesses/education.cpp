/*
 * Defines the content of three template sites as constant records: online courses, a nursery and
 * primary school, and a training centre in Chinese. In all three, repeated path strings tie the
 * menu and buttons to the pages. The two that sell courses turn prices on and add a detail page
 * for a single course; the school does neither and leads to a visit instead. Only the first uses
 * films.h, for its front-page film and a video on each course. The records here are initialised
 * from top to bottom, but C++ promises no such order between source files.
 */
#include "gallery/more/businesses.h"
#include "gallery/sections/films.h"
#include "gallery/sections/tints.h"

namespace quenro::gallery::businesses {

// The film addresses are read while this record is initialised, so they must have their values by
// then, as compile-time constants do. The front-page film and the first course share one address.
// The hero, the call to action and the collection heading promise a free first lesson, and each of
// the four items has a video; a new course needs one too, along with a price in bare digits, since
// prices is set. /courses is the list and /course the page of one course. The 14-day refund is
// stated in both the contact details and an answer.
const MoreSiteContent courses{
    .theme = plain_theme({.primary = "#4f46e5", .soft = "#eef2ff", .font = "Inter"}),
    .shell =
        {
            .brand = "Brightpath Academy",
            .mark = "✦",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Courses", .href = "/courses"},
                    {.label = "Teachers", .href = "/teachers"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Enrol",
            .button_href = "/enrol",
            .footer_text = "© 2026 Brightpath Academy · Learn something new this month",
        },
    .hero =
        {
            .heading = {.eyebrow = "ONLINE COURSES",
                        .title = "Learn by doing, at your pace",
                        .text = "Short video courses by people who do it for a living. Watch the first lesson free."},
            .button = {.label = "Browse courses", .href = "/courses"},
            .second_button = {.label = "Enrol", .href = "/enrol"},
            .picture = "product",
            .tint = Tint::Violet,
        },
    .points = {{.icon = "🎬",
                .title = "Video lessons",
                .text = "Ten minutes each, with captions. Pause, rewind and follow along on your own screen."},
               {.icon = "🛠",
                .title = "Real projects",
                .text = "You make something every week, and your teacher sends notes on how to push it further."},
               {.icon = "🎓",
                .title = "A certificate",
                .text = "Hand in your final piece and get a certificate to show alongside your portfolio."}},
    .film = Film{.title = "Watch a lesson", .address = films::big_buck_bunny.address},
    .call_to_action = {.title = "Start learning today", .text = "The first lesson of every course is free."},
    .collection =
        {
            .id = "courses",
            .page = {.label = "Courses", .href = "/courses"},
            .heading = {.eyebrow = "COURSES",
                        .title = "Our courses",
                        .text = "Watch the first lesson of any course free."},
            .picture = "product",
            .items =
                {{.name = "3D for beginners",
                  .meta = "6 WEEKS · BEGINNER",
                  .price = "149",
                  .text = "Start with a plain cube and finish with a room you modelled, textured and lit. No drawing "
                          "skills needed.",
                  .tint = Tint::Violet,
                  .video = films::big_buck_bunny.address},
                 {.name = "Animation basics",
                  .meta = "4 WEEKS · BEGINNER",
                  .price = "119",
                  .text =
                      "Make a ball bounce, then a character walk. You'll learn timing and weight by playing with them.",
                  .tint = Tint::Pink,
                  .video = films::spring.address},
                 {.name = "Storytelling for film",
                  .meta = "5 WEEKS · ALL LEVELS",
                  .price = "129",
                  .text = "Got an idea that won't leave you alone? Shape it into a script and a storyboard for a "
                          "three-minute short.",
                  .tint = Tint::Blue,
                  .video = films::sintel.address},
                 {.name = "Visual effects",
                  .meta = "8 WEEKS · INTERMEDIATE",
                  .price = "199",
                  .text = "Film a street on your phone, track the camera and land a robot in it. Best if you already "
                          "know some 3D.",
                  .tint = Tint::Orange,
                  .video = films::tears_of_steel.address}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "Course",
            .path = "/course",
            .button = {.label = "Enrol in this course", .href = "/enrol"},
        },
    .team =
        MoreTeam{
            .page = {.label = "Teachers", .href = "/teachers"},
            .heading = {.title = "Your teachers", .text = "Working artists who love to teach."},
            .people = {{.name = "Lea",
                        .role = "3D artist",
                        .words = "Builds game worlds, and remembers being baffled by the buttons."},
                       {.name = "Tom",
                        .role = "Animator",
                        .words = "Acts out every shot first. You'll be doing it too."},
                       {.name = "Ines",
                        .role = "Story artist",
                        .words = "Storyboards feature films with one very blunt pencil."}},
        },
    .contact =
        {
            .page = {.label = "Enrol", .href = "/enrol"},
            .heading = {.eyebrow = "ENROL",
                        .title = "Enrol in a course",
                        .text = "Pick a course: we send your login within the hour."},
            .name = "enrol form",
            .fields = {"Your name", "Email", "Which course?"},
            .button = "Enrol",
            .details = {{.title = "REFUNDS", .text = "Full refund within 14 days"},
                        {.title = "TEAMS", .text = "Ask about group prices"}},
        },
    .questions =
        {{.question = "How long do I have access?",
          .answer = "For good. The weeks are only a suggested pace, and you get any lessons we add later."},
         {.question = "Do I need special software?",
          .answer = "Everything we use is free to download. A laptop from the last five years and a mouse will do."},
         {.question = "Can I get a refund?",
          .answer = "Try the course for 14 days. If it isn't for you, email us and you'll get all your money back."},
         {.question = "Is there a certificate?",
          .answer = "Yes, with your name and final project on it, as soon as your teacher has reviewed the work."}},
};

// The age bands meet at their ends, 2–3, 3–5 and 5–11, so a child of 3 or 5 fits two of them, and
// together they span the 2–11 in the footer. When changing a band, check its neighbour, the footer
// and the answer about starting after the second birthday. The club's 6PM matches the closing hour
// in contact.details, and the head teacher in team.people is named again in the last answer. The
// teacher icon is three code points held together by an invisible zero-width joiner, so copy it
// whole and keep it as a string.
const MoreSiteContent school{
    .theme = plain_theme({.primary = "#16a34a", .soft = "#eafaf0", .font = "Nunito"}),
    .shell =
        {
            .brand = "Little Qels",
            .mark = "🌳",
            .nav = {{.label = "Home", .href = "/"},
                    {.label = "Programmes", .href = "/programmes"},
                    {.label = "Teachers", .href = "/teachers"},
                    {.label = "Questions", .href = "/questions"}},
            .button = "Book a visit",
            .button_href = "/visit",
            .footer_text = "© 2026 Little Qels Nursery & School · Ages 2–11",
        },
    .hero =
        {
            .heading = {.eyebrow = "NURSERY & PRIMARY SCHOOL",
                        .title = "Where curious kids grow",
                        .text = "Small classes, a big garden and teachers who know every child."},
            .button = {.label = "Book a visit", .href = "/visit"},
            .second_button = {.label = "Our programmes", .href = "/programmes"},
            .picture = "photo",
            .tint = Tint::Green,
        },
    .points = {{.icon = "🌱",
                .title = "Outdoors every day",
                .text = "Rain or shine, we're out digging, climbing and looking under logs. Please pack wellies!"},
               {.icon = "👩‍🏫",
                .title = "Small classes",
                .text = "With fourteen children at most, the quiet ones are heard as well as the chatty ones."},
               {.icon = "🍎",
                .title = "Healthy meals",
                .text = "Lunch is cooked here each morning, sometimes with beans the children grew themselves."}},
    .call_to_action = {.title = "Come and see us", .text = "The best way to know if it's right is a visit."},
    .collection =
        {
            .id = "programmes",
            .page = {.label = "Programmes", .href = "/programmes"},
            .heading = {.eyebrow = "PROGRAMMES", .title = "Our programmes"},
            .picture = "photo",
            .items =
                {{.name = "Nursery",
                  .meta = "AGES 2–3",
                  .text =
                      "A gentle first step away from home, with songs, sand, naps and one special grown-up to turn to.",
                  .tint = Tint::Green},
                 {.name = "Pre-school",
                  .meta = "AGES 3–5",
                  .text =
                      "Letters and numbers sneak in through play, along with taking turns and doing up your own coat.",
                  .tint = Tint::Amber},
                 {.name = "Primary",
                  .meta = "AGES 5–11",
                  .text = "Reading, writing and maths fill the mornings. Afternoons are for big questions, like where "
                          "rivers begin.",
                  .tint = Tint::Blue},
                 {.name = "After school club",
                  .meta = "UNTIL 6PM",
                  .text = "A snack, a calm corner for homework and plenty of den building until you get here.",
                  .tint = Tint::Pink},
                 {.name = "Holiday camp",
                  .meta = "SCHOOL HOLIDAYS",
                  .text = "Each week has its own adventure: pirates, bugs, space or circus. Expect them home muddy and "
                          "sleepy.",
                  .tint = Tint::Orange},
                 {.name = "Music",
                  .meta = "ALL AGES",
                  .text = "The littlest shake and bang, the older ones take up ukulele, and everybody sings at the "
                          "summer concert.",
                  .tint = Tint::Violet}},
        },
    .team =
        MoreTeam{
            .page = {.label = "Teachers", .href = "/teachers"},
            .heading = {.title = "Our teachers", .text = "Qualified, caring and always learning."},
            .people =
                {{.name = "Ms. Rose",
                  .role = "Head teacher",
                  .words = "Greets every child by name at the gate each morning."},
                 {.name = "Mr. Kofi", .role = "Primary teacher", .words = "Can turn any puddle into a science lesson."},
                 {.name = "Ms. Yuki", .role = "Music teacher", .words = "Has a song for everything, even tidying up."}},
        },
    .contact =
        {
            .page = {.label = "Visit", .href = "/visit"},
            .heading = {.eyebrow = "VISIT",
                        .title = "Come and see us",
                        .text = "Visits on weekday mornings: meet the teachers and see the classes."},
            .name = "visit form",
            .fields = {"Your name", "Email", "Phone", "Your child's age", "Preferred day"},
            .button = "Book a visit",
            .details = {{.title = "WHERE", .text = "17 Qel Lane"}, {.title = "HOURS", .text = "8am–6pm, Mon–Fri"}},
        },
    .questions =
        {{.question = "When can my child start?",
          .answer = "Any time after their second birthday. We begin with a few short mornings, and you can stay as "
                    "long as they need."},
         {.question = "Do you have a waiting list?",
          .answer = "For some age groups, so do get in touch early. Brothers and sisters are offered places first."},
         {.question = "What about allergies?",
          .answer =
              "Our kitchen is nut-free, and the cook will go through the menu with you before your child's first day."},
         {.question = "Are there fees help?",
          .answer = "Yes: we have bursaries and a sibling discount. Have a quiet word with Ms. Rose."}},
};

// Sets language, which the other two records leave at its default; it comes first because
// designated initialisers must follow the order of the members. The font has simplified Chinese
// characters, while the Inter used by courses has none and would leave this text to a substitute
// font. The visible text is Chinese, but the id, the paths and the form's name stay in English.
// Trial lessons and enrolment share one form, so 免费试听 and 报名 both lead to /enrol. The limit of 12
// in a class is in both points and about.parts.
const MoreSiteContent zh_training{
    .language = Language::Chinese,
    .theme = plain_theme({.primary = "#2563eb", .soft = "#eaf1ff", .font = "Noto Sans SC"}),
    .shell =
        {
            .brand = "启明培训",
            .mark = "✦",
            .nav = {{.label = "首页", .href = "/"},
                    {.label = "课程", .href = "/courses"},
                    {.label = "老师", .href = "/teachers"},
                    {.label = "常见问题", .href = "/questions"}},
            .button = "报名",
            .button_href = "/enrol",
            .footer_text = "© 2026 启明培训学校 · 小班教学，用心教育",
        },
    .hero =
        {
            .heading = {.eyebrow = "少儿 · 成人 · 线上线下",
                        .title = "学得会，用得上",
                        .text = "英语、编程、美术和书法，小班授课，免费试听一节课。"},
            .button = {.label = "免费试听", .href = "/enrol"},
            .second_button = {.label = "查看课程", .href = "/courses"},
            .picture = "photo",
            .tint = Tint::Blue,
        },
    .points = {{.icon = "👩‍🏫", .title = "名师小班", .text = "每班不超过 12 人，老师认识每个学生。"},
               {.icon = "🧩", .title = "边学边做", .text = "每门课都有作品和展示。"},
               {.icon = "📈", .title = "看得见的进步", .text = "每月学习报告发给家长。"}},
    .call_to_action = {.title = "给孩子一个好的开始", .text = "预约免费试听，来看看我们怎么上课。"},
    .collection =
        {
            .id = "courses",
            .page = {.label = "课程", .href = "/courses"},
            .heading = {.eyebrow = "课程", .title = "我们的课程", .text = "每门课都可以免费试听一节。"},
            .picture = "photo",
            .items = {{.name = "少儿英语",
                       .meta = "6–12 岁 · 每周两次",
                       .price = "1980",
                       .text = "外教口语加阅读，开口说英语。",
                       .tint = Tint::Blue},
                      {.name = "少儿编程",
                       .meta = "8–14 岁 · 每周一次",
                       .price = "2680",
                       .text = "用积木编程做游戏和动画。",
                       .tint = Tint::Violet},
                      {.name = "创意美术",
                       .meta = "5–10 岁 · 每周一次",
                       .price = "1580",
                       .text = "绘画、手工和色彩。",
                       .tint = Tint::Pink},
                      {.name = "书法",
                       .meta = "7 岁以上 · 每周一次",
                       .price = "1280",
                       .text = "硬笔和毛笔，从笔画练起。",
                       .tint = Tint::Amber},
                      {.name = "成人英语",
                       .meta = "成人 · 晚间班",
                       .price = "2380",
                       .text = "职场口语和商务写作。",
                       .tint = Tint::Green},
                      {.name = "Python 入门",
                       .meta = "成人 · 线上",
                       .price = "1880",
                       .text = "零基础学编程，做实用小工具。",
                       .tint = Tint::Orange}},
            .prices = true,
        },
    .detail =
        MoreDetail{
            .title = "课程详情",
            .path = "/course",
            .button = {.label = "报名这门课", .href = "/enrol"},
        },
    .team =
        MoreTeam{
            .page = {.label = "老师", .href = "/teachers"},
            .heading = {.title = "我们的老师", .text = "经验丰富，耐心细致。"},
            .people = {{.name = "王老师", .role = "英语", .words = "十年少儿英语教学。"},
                       {.name = "李老师", .role = "编程", .words = "前游戏工程师。"},
                       {.name = "陈老师", .role = "美术", .words = "美院毕业，擅长儿童创意美术。"}},
        },
    .contact =
        {
            .page = {.label = "报名", .href = "/enrol"},
            .heading = {.eyebrow = "报名", .title = "预约免费试听", .text = "留下联系方式，我们一天内联系您安排时间。"},
            .name = "enrol form",
            .fields = {"家长姓名", "电话", "孩子年龄", "想学的课程"},
            .button = "预约试听",
            .details = {{.title = "地址", .text = "人民路 88 号 3 楼"},
                        {.title = "上课时间", .text = "周一至周日 9:00–20:00"}},
        },
    .about =
        MoreStory{
            .title = "用心做教育",
            .text = "2012 年创办，已有 6000 多名学生在这里学习。",
            .parts = {{.title = "小班教学", .text = "每班不超过 12 人，老师关注每个孩子。"},
                      {.title = "家校沟通", .text = "每节课后发送学习反馈，每月一份学习报告。"}},
            .facts = {{.number = "6000+", .label = "学生"},
                      {.number = "12", .label = "年"},
                      {.number = "30", .label = "位老师"}},
        },
    .questions = {{.question = "可以试听吗？", .answer = "每门课都可以免费试听一节。"},
                  {.question = "缺课可以补吗？", .answer = "可以，提前一天告诉我们安排补课。"},
                  {.question = "可以退费吗？", .answer = "开课两周内可以全额退费。"},
                  {.question = "有线上课吗？", .answer = "英语和编程都有线上班。"}},
};

}  // namespace quenro::gallery::businesses
