// The compiled-in template catalogue. Prompts put sample values in 【…】 for the user to replace;
// image templates carry a design brief (format, reading order, subject, style).

export type Output = '全套' | '图片' | '文案' | '视频' | '调研' | '发布';
export type Scene = '上新' | '促销活动' | '节日' | '引流到店' | '日常内容' | '电商设计' | '自媒体运营' | '营销设计' | '品牌宣传' | '视频创作';

export interface Cover {
  headline: string;
  className: string;
  image?: string;
  video?: string;
  ratio?: number;
}

export interface Template {
  id: string;
  title: string;
  scene: Scene;
  output: Output;
  agentId: string;
  summary?: string;
  prompt: string;
  brief?: string;
  cover: Cover;
}

export const ALL_SCENES = '全部';
export const SCENES: readonly Scene[] = ['上新', '促销活动', '节日', '引流到店', '日常内容', '电商设计', '自媒体运营', '营销设计', '品牌宣传', '视频创作'];

export const EMPLOYEE_BY_OUTPUT: Record<Output, string> = {
  全套: 'boss',
  图片: 'image-designer',
  文案: 'ops-copywriter',
  视频: 'video-editor',
  调研: 'market-research',
  发布: 'new-media-operator',
};

/** Cover files that travel inside the page; every other file comes from the cover store. */
export const BUNDLED_COVERS: readonly string[] = [
  'combo-festival',
  'combo-weekend-sale',
  'combo-weekly-plan',
  'dm-108',
  'dm-293',
  'dm-304',
  'dm-127',
  'dm-161',
  'dm-136',
  'dm-270',
  'dm-134',
  'dm-273',
];

const brief = (format: string, order: string, subject: string, style: string) => `画幅：${format}。阅读顺序：${order}。主体：${subject}。风格：${style}。`;

const WARM = 'bg-amber-100 text-amber-900';
const ROSE = 'bg-rose-100 text-rose-900';
const SKY = 'bg-sky-100 text-sky-900';
const MINT = 'bg-emerald-100 text-emerald-900';
const VIOLET = 'bg-violet-100 text-violet-900';
const SLATE = 'bg-slate-200 text-slate-900';

type Row = Omit<Template, 'agentId' | 'cover'> & { cover: Omit<Cover, 'image'> & { image?: string | false } };

/** Fills the employee from the output and the cover file name from the id (`false` = no image). */
function entry(row: Row, imageExtension = 'jpg'): Template {
  const { image, ...cover } = row.cover;
  const file = image === false ? undefined : (image ?? `${row.id}.${imageExtension}`);
  return { ...row, agentId: EMPLOYEE_BY_OUTPUT[row.output], cover: file ? { ...cover, image: file } : cover };
}

const combos: Row[] = [
  {
    id: 'combo-new-product',
    title: '新品上架全套',
    scene: '上新',
    output: '全套',
    summary: '主图、上新文案和发布排期一次安排好。',
    prompt: '我店里要上新【产品名：柠檬气泡水】，卖点是【0糖、真果汁】，售价【6.9元】。请安排做一套上新物料：主图、朋友圈文案和抖音发布计划。',
    cover: { headline: '新品上架', className: WARM },
  },
  {
    id: 'combo-weekend-sale',
    title: '周末促销活动全套',
    scene: '促销活动',
    output: '全套',
    summary: '活动海报、宣传文案和到店引流一起做。',
    prompt: '这个周末【周六到周日】店里做【满100减20】活动，主推【招牌奶茶】。请安排一套促销物料：海报、宣传文案和发布时间。',
    cover: { headline: '周末促销', className: ROSE, image: 'combo-weekend-sale.svg' },
  },
  {
    id: 'combo-festival',
    title: '节日营销全套',
    scene: '节日',
    output: '全套',
    summary: '节日海报、祝福文案和活动节奏全包。',
    prompt: '【中秋节】快到了，我想在店里做【买二送一】的节日活动，目标顾客是【附近小区的家庭】。请安排节日海报、祝福文案和发布计划。',
    cover: { headline: '节日营销', className: WARM, image: 'combo-festival.svg' },
  },
  {
    id: 'combo-weekly-plan',
    title: '一周内容排期',
    scene: '日常内容',
    output: '全套',
    summary: '一周七天的选题、文案和发布时间表。',
    prompt: '我是【社区烘焙店】，主要卖【欧包和生日蛋糕】。请帮我排一周的内容：每天的选题、文案要点和发布时间。',
    cover: { headline: '一周排期', className: MINT, image: 'combo-weekly-plan.svg' },
  },
];

const shop: Row[] = [
  {
    id: 'new-product-poster',
    title: '新品海报',
    scene: '上新',
    output: '图片',
    prompt: '做一张新品海报：产品【桂花乌龙茶】，主打【清香回甘】，价格【18元】，店名【茶小满】。',
    brief: brief('竖版 3:4', '先看产品大图，再看卖点标题，最后看价格与店名', '产品居中，桂花点缀四周', '清新淡雅，米白底色配金色点缀'),
    cover: { headline: '新品海报', className: WARM, ratio: 3 / 4 },
  },
  {
    id: 'product-main-image',
    title: '商品主图',
    scene: '上新',
    output: '图片',
    prompt: '做一张电商商品主图：商品【便携榨汁杯】，三个卖点【无线充电、10秒出汁、可拆洗】。',
    brief: brief('方形 1:1', '先看商品，再看左上角主卖点，最后看底部三个小卖点', '商品占画面六成，略带倾角', '干净明亮，白底加浅色几何块'),
    cover: { headline: '商品主图', className: SKY, ratio: 1 },
  },
  {
    id: 'new-product-countdown',
    title: '新品预热倒计时',
    scene: '上新',
    output: '图片',
    prompt: '做一张新品预热倒计时图：新品【草莓大福】，【3天后】上市，预约福利【前50名送一盒】。',
    brief: brief('竖版 9:16', '先看巨大的倒计时数字，再看新品剪影，最后看预约福利', '倒计时数字居中，新品半遮半露', '悬念感，深色底配霓虹粉'),
    cover: { headline: '倒计时', className: ROSE, ratio: 3 / 4 },
  },
  {
    id: 'new-product-moments',
    title: '朋友圈上新文案',
    scene: '上新',
    output: '文案',
    prompt: '写三条朋友圈上新文案：新品【手作牛轧糖】，口味【抹茶、蔓越莓】，价格【39元一盒】。',
    cover: { headline: '朋友圈上新', className: MINT },
  },
  {
    id: 'product-usage-steps',
    title: '产品使用步骤图',
    scene: '上新',
    output: '图片',
    prompt: '做一张产品使用步骤图：产品【挂耳咖啡】，步骤【撕开、挂杯、注水、静置】。',
    brief: brief('竖版 2:3', '从上到下按步骤编号阅读，每步一张小图加一句说明', '手部操作特写与产品', '简洁图解，浅灰底配咖啡色编号'),
    cover: { headline: '使用步骤', className: SLATE, ratio: 2 / 3 },
  },
  {
    id: 'sale-poster',
    title: '促销活动海报',
    scene: '促销活动',
    output: '图片',
    prompt: '做一张促销海报：活动【全场8折】，时间【本周五到周日】，店名【小满烘焙】。',
    brief: brief('竖版 3:4', '先看大字折扣，再看活动时间，最后看店名与地址', '折扣数字与招牌面包组合', '热烈喜庆，红黄撞色'),
    cover: { headline: '促销海报', className: ROSE, ratio: 3 / 4 },
  },
  {
    id: 'flash-sale-poster',
    title: '限时秒杀海报',
    scene: '促销活动',
    output: '图片',
    prompt: '做一张限时秒杀海报：商品【蓝牙耳机】，秒杀价【59元】，原价【129元】，时间【今晚8点】。',
    brief: brief('竖版 9:16', '先看秒杀价，再看商品，最后看开抢时间', '商品斜放，价格标签爆炸形', '紧迫感，黑底配亮黄闪电'),
    cover: { headline: '限时秒杀', className: WARM, ratio: 9 / 16 },
  },
  {
    id: 'anniversary-poster',
    title: '周年庆海报',
    scene: '促销活动',
    output: '图片',
    prompt: '做一张周年庆海报：店名【阿福面馆】，【3周年】，福利【进店送卤蛋】。',
    brief: brief('竖版 3:4', '先看大号周年数字，再看店名，最后看福利', '周年数字与招牌面碗', '温暖怀旧，暖橙底配手写字'),
    cover: { headline: '周年庆', className: WARM, ratio: 3 / 4 },
  },
  {
    id: 'live-room-background',
    title: '直播间背景图',
    scene: '促销活动',
    output: '图片',
    prompt: '做一张直播间背景图：主题【夏季女装清仓】，主播位置在【画面中间】，福利【下单抽免单】。',
    brief: brief('横版 16:9', '先看两侧主题字，中间留出主播位置，最后看底部福利条', '品牌名与主题字分列两侧', '明快，浅粉渐变配白色描边字'),
    cover: { headline: '直播背景', className: VIOLET, ratio: 16 / 9 },
  },
  {
    id: 'sale-copy',
    title: '活动宣传文案',
    scene: '促销活动',
    output: '文案',
    prompt: '写一段活动宣传文案：活动【会员日满200减50】，时间【每月8号】，渠道【朋友圈和社群】。',
    cover: { headline: '活动文案', className: ROSE, image: false },
  },
  {
    id: 'festival-poster',
    title: '节日祝福海报',
    scene: '节日',
    output: '图片',
    prompt: '做一张节日祝福海报：节日【端午节】，店名【稻香小馆】，祝福语【粽享安康】。',
    brief: brief('竖版 3:4', '先看节日大字，再看祝福语，最后看店名落款', '粽子与龙舟插画', '国风，青绿配金线'),
    cover: { headline: '节日祝福', className: MINT, ratio: 3 / 4 },
  },
  {
    id: 'festival-copy',
    title: '节日祝福文案',
    scene: '节日',
    output: '文案',
    prompt: '写五条节日祝福文案：节日【春节】，对象【老顾客】，店名【好运水果铺】。',
    cover: { headline: '节日文案', className: WARM, image: false },
  },
  {
    id: 'store-visit-video',
    title: '到店探店短视频',
    scene: '引流到店',
    output: '视频',
    prompt: '做一条探店短视频：店名【巷子里火锅】，亮点【老板现炒底料】，地址【人民路88号】。',
    cover: { headline: '探店视频', className: SLATE, image: false, ratio: 9 / 16 },
  },
  {
    id: 'product-video',
    title: '产品展示短视频',
    scene: '上新',
    output: '视频',
    prompt: '做一条产品展示短视频：产品【香薰蜡烛】，卖点【天然大豆蜡、燃烧40小时】。',
    cover: { headline: '产品视频', className: VIOLET, image: false, ratio: 9 / 16 },
  },
  {
    id: 'competitor-research',
    title: '同行都在做什么',
    scene: '日常内容',
    output: '调研',
    prompt: '帮我看看同行最近在做什么：我的店是【社区咖啡店】，所在城市【杭州】，想了解【引流活动和爆款饮品】。',
    cover: { headline: '同行调研', className: SKY },
  },
  {
    id: 'douyin-start-guide',
    title: '抖音起号怎么做',
    scene: '日常内容',
    output: '调研',
    prompt: '我想给【宠物美容店】做抖音账号，目标【一个月涨粉1000】，请调研起号方法并给出计划。',
    cover: { headline: '抖音起号', className: SLATE, image: false },
  },
  {
    id: 'store-brand-photo',
    title: '门店形象宣传图',
    scene: '引流到店',
    output: '图片',
    prompt: '做一张门店形象宣传图：店名【青禾花艺】，特色【每日鲜花到店】，地址【文一路12号】。',
    brief: brief('横版 4:3', '先看门头与店名，再看特色标语，最后看地址', '门店外观与鲜花陈列', '温柔自然，暖光摄影质感'),
    cover: { headline: '门店形象', className: MINT },
  },
  {
    id: 'daily-douyin',
    title: '每日一条抖音',
    scene: '日常内容',
    output: '发布',
    prompt: '帮我每天发一条抖音：账号【小满烘焙】，内容方向【面包出炉过程】，发布时间【每天下午5点】。',
    cover: { headline: '每日抖音', className: VIOLET, image: false },
  },
  {
    id: 'daily-topics',
    title: '每日选题推荐',
    scene: '日常内容',
    output: '调研',
    prompt: '每天给我推荐三个选题：行业【美甲】，平台【小红书】，风格【实用教程】。',
    cover: { headline: '每日选题', className: SKY, image: false },
  },
  {
    id: 'xiaohongshu-note',
    title: '小红书种草笔记',
    scene: '日常内容',
    output: '文案',
    prompt: '写一篇小红书种草笔记：产品【冷萃咖啡液】，人群【上班族】，亮点【3秒出一杯】。',
    cover: { headline: '种草笔记', className: ROSE, image: false },
  },
  {
    id: 'xiaohongshu-cover',
    title: '小红书笔记封面',
    scene: '日常内容',
    output: '图片',
    prompt: '做一张小红书笔记封面：标题【月薪5千也能拥有的咖啡角】，配图元素【咖啡机、绿植】。',
    brief: brief('竖版 3:4', '先看大字标题，再看配图，最后看角标', '咖啡角实景与大字标题叠放', '生活感，奶油色调配手写体'),
    cover: { headline: '笔记封面', className: ROSE, ratio: 3 / 4 },
  },
  {
    id: 'moments-batch',
    title: '一周朋友圈文案',
    scene: '日常内容',
    output: '文案',
    prompt: '写一周七条朋友圈文案：店铺【小区生鲜店】，每日主推【时令蔬果】，语气【亲切像邻居】。',
    cover: { headline: '一周朋友圈', className: MINT, image: false },
  },
  {
    id: 'wechat-article-cover',
    title: '公众号文章首图',
    scene: '日常内容',
    output: '图片',
    prompt: '做一张公众号文章首图：文章标题【秋天的第一杯桂花拿铁】，品牌【拾光咖啡】。',
    brief: brief('横版 2.35:1', '先看左侧标题，再看右侧产品图', '桂花拿铁与落叶', '秋日暖调，留白充足'),
    cover: { headline: '公众号首图', className: WARM, ratio: 2.35 },
  },
];

const design = (id: string, title: string, scene: Scene, prompt: string, briefText: string, className: string, ratio = 4 / 3): Row => ({
  id,
  title,
  scene,
  output: '图片',
  prompt,
  brief: briefText,
  cover: { headline: title, className, ratio },
});

const designs: Row[] = [
  design('qw-1', '夏日畅爽碳酸饮料广告主图', '电商设计', '做一张碳酸饮料广告主图：品牌【气泡森林】，口味【青柠薄荷】，卖点【0糖0卡】。', brief('方形 1:1', '先看飞溅的饮料瓶，再看口味名，最后看卖点', '饮料瓶与冰块水花', '清凉夏日，高饱和蓝绿'), SKY, 1),
  design('qw-2', '智能手表运动广告主图', '电商设计', '做一张智能手表运动主图：型号【跃动S3】，卖点【血氧监测、14天续航】。', brief('方形 1:1', '先看手表特写，再看运动场景，最后看两项卖点', '佩戴手表的跑步手腕', '动感科技，暗底配荧光绿'), SLATE, 1),
  design('qw-3', '洗地机Amazon A+详情页设计图', '电商设计', '做一组洗地机详情页图：型号【净速X1】，卖点【吸拖洗一体、自清洁】，市场【北美】。', brief('横版 970×600', '从左到右：产品全貌、核心卖点图标、使用场景', '洗地机与厨房地面', '简约家居，白灰配品牌蓝'), SKY, 970 / 600),
  design('qw-4', '冰箱全套主图设计', '电商设计', '做一套冰箱主图：型号【鲜域500L】，卖点【一级能效、风冷无霜、分区保鲜】。', brief('方形 1:1 共五张', '第一张全貌，其后每张一个卖点', '冰箱与新鲜食材', '高端家电质感，冷白光'), SLATE, 1),
  design('qw-6', '护肤维稳精华首图设计', '电商设计', '做一张精华首图：品牌【舒研】，成分【积雪草、神经酰胺】，功效【维稳修护】。', brief('竖版 3:4', '先看精华瓶，再看成分元素，最后看功效标题', '精华瓶与积雪草叶片', '清透护肤风，浅绿水光'), MINT, 3 / 4),
  design('qw-7', '雕塑感躺椅概念设计细节图', '电商设计', '做一组躺椅细节图：产品【云朵躺椅】，材质【羊羔绒、实木脚】。', brief('横版 4:3', '先看整体轮廓，再看三处材质特写', '躺椅与局部特写', '雕塑感家居，柔和侧光'), WARM),
  design('qw-9', '一衣四穿模特试穿展示图', '电商设计', '做一张一衣四穿展示图：单品【针织开衫】，穿法【正穿、反穿、披肩、系腰】。', brief('方形 1:1 四宫格', '按左上、右上、左下、右下顺序看四种穿法', '同一模特四种穿搭', '简约时装，纯色背景'), ROSE, 1),
  design('qw-10', '商品使用流程展示图', '电商设计', '做一张使用流程图：商品【便携咖啡机】，步骤【加粉、加水、按压、出杯】。', brief('竖版 2:3', '从上到下四步，每步编号', '手部操作与机器', '清爽图解，浅底配品牌色编号'), SLATE, 2 / 3),
  design('qw-11', '电煮锅竞品优势对比详情页图', '电商设计', '做一张电煮锅对比图：我方【小满电煮锅】对比【普通电煮锅】，优势【不粘涂层、分体设计】。', brief('竖版 3:4', '左右对比，从上到下逐项看优势', '两只锅并排', '对比清晰，我方暖色对方灰色'), WARM, 3 / 4),
  design('qw-12', '服饰商品穿搭详情图', '电商设计', '做一张穿搭详情图：单品【阔腿西裤】，搭配【衬衫、乐福鞋】，场景【通勤】。', brief('竖版 3:4', '先看整体穿搭，再看面料与版型特写', '模特全身与局部', '都市通勤，浅灰米色'), SLATE, 3 / 4),
  design('qw-13', '吹风机悬浮产品展示图', '电商设计', '做一张吹风机悬浮展示图：型号【轻风Pro】，卖点【高速马达、负离子护发】。', brief('方形 1:1', '先看悬浮的吹风机，再看气流线条，最后看卖点', '吹风机悬于半空', '未来感，渐变紫配光效'), VIOLET, 1),
  design('qw-14', '户外探险产品宣传海报', '电商设计', '做一张户外产品海报：产品【轻量冲锋衣】，卖点【防水透气、仅380克】，场景【雪山徒步】。', brief('竖版 3:4', '先看雪山人物，再看产品名，最后看卖点', '登山者与雪山', '史诗户外，冷蓝大景'), SKY, 3 / 4),
  design('qw-15', '咖啡罐露营风摄影产品图', '电商设计', '做一张露营风产品图：产品【冷萃咖啡罐】，场景【湖边营地】。', brief('横版 4:3', '先看前景咖啡罐，再看营地背景', '咖啡罐与露营椅、篝火', '户外胶片风，暖调'), WARM),
  design('qw-16', '先锋时尚广告大片', '电商设计', '做一张时尚广告大片：品牌【NOVA】，单品【金属感外套】，主题【未来街头】。', brief('竖版 4:5', '先看模特姿态，再看品牌字', '模特与几何布景', '先锋时尚，高对比硬光'), VIOLET, 4 / 5),
  design('qw-17', '小红书实时热点图文封面', '自媒体运营', '做一张小红书热点封面：热点【城市骑行】，标题【周末骑行路线合集】。', brief('竖版 3:4', '先看大字标题，再看热点图片', '骑行人物与城市街景', '热点感，亮黄标题条'), WARM, 3 / 4),
  design('qw-18', '小红书四宫格拼图封面', '自媒体运营', '做一张四宫格封面：主题【一周早餐】，四张图【三明治、燕麦、煎蛋、松饼】。', brief('竖版 3:4 四宫格', '按宫格顺序看四张图，中间压一条标题', '四种早餐俯拍', '治愈系，暖白底'), ROSE, 3 / 4),
  design('qw-19', 'Emoji趣味小红书封面', '自媒体运营', '做一张Emoji风封面：标题【打工人续命好物】，元素【咖啡、电池、闹钟】。', brief('竖版 3:4', '先看大字标题，再看四周Emoji', 'Emoji贴纸环绕标题', '活泼趣味，糖果色'), VIOLET, 3 / 4),
  design('qw-20', '公众号通知首图', '自媒体运营', '做一张公众号通知首图：通知【国庆营业时间调整】，日期【10月1日至7日】。', brief('横版 2.35:1', '先看通知标题，再看日期', '日历图标与标题', '简洁正式，品牌蓝白'), SKY, 2.35),
  design('qw-21', '公众号活动报名宣传首图', '自媒体运营', '做一张活动报名首图：活动【亲子烘焙课】，时间【周六下午2点】，名额【10组】。', brief('横版 2.35:1', '先看活动名，再看时间与名额', '亲子做蛋糕的插画', '温馨，奶油黄'), WARM, 2.35),
  design('qw-23', '618大促活动主视觉海报', '营销设计', '做一张618主视觉：店铺【小满家居】，力度【满300减60】，主推【床品四件套】。', brief('竖版 3:4', '先看618大字，再看力度，最后看主推商品', '立体618数字与商品', '大促氛围，红金配色'), ROSE, 3 / 4),
  design('qw-24', '新品预热倒计时', '营销设计', '做一张新品倒计时海报：新品【星空保温杯】，【距上市还有2天】。', brief('竖版 9:16', '先看倒计时数字，再看新品剪影', '数字与杯子剪影', '神秘星空，深蓝配银光'), SLATE, 9 / 16),
  design('qw-25', '双11促销海报', '营销设计', '做一张双11海报：店铺【花田小铺】，力度【全场5折起】，时间【11月11日零点】。', brief('竖版 3:4', '先看11.11字样，再看折扣，最后看开抢时间', '节日数字与花束', '狂欢感，洋红配亮橙'), ROSE, 3 / 4),
  design('qw-26', '限时秒杀活动海报', '营销设计', '做一张秒杀海报：商品【蒸汽眼罩】，秒杀价【9.9元】，时间【每天10点】。', brief('竖版 9:16', '先看价格，再看商品，最后看时间', '商品与闪电元素', '紧迫感，黑黄撞色'), WARM, 9 / 16),
  design('qw-28', '山川茶事国潮茶饮新品上市海报', '营销设计', '做一张国潮茶饮新品海报：品牌【山川茶事】，新品【岩韵乌龙奶茶】。', brief('竖版 3:4', '先看竖排品牌字，再看新品杯，最后看山水背景', '茶饮杯与山川纹样', '国潮，墨绿配朱红'), MINT, 3 / 4),
  design('qw-31', '红金促销风电商直播间背景', '营销设计', '做一张直播间背景：主题【年货节】，福利【整点抽红包】。', brief('横版 16:9', '两侧主题字，中间留主播位', '灯笼与金色纹样', '红金喜庆'), ROSE, 16 / 9),
  design('qw-32', '品牌时尚杂志风格模特宣传大片', '品牌宣传', '做一张杂志风宣传大片：品牌【拾光女装】，季节【秋冬】，主题【城市漫步】。', brief('竖版 4:5', '先看模特，再看杂志式大标题', '模特街拍', '杂志感，胶片色调'), SLATE, 4 / 5),
  design('qw-33', '企业文化墙设计方案图', '品牌宣传', '做一张文化墙方案图：公司【星河科技】，价值观【专注、协作、创新】。', brief('横版 3:1', '从左到右：标志、使命、三项价值观', '墙面效果与字体', '现代企业风，深蓝配白'), SKY, 3),
  design('qw-35', 'macOS应用图标', '品牌宣传', '做一个桌面应用图标：应用【番茄记账】，元素【番茄、硬币】。', brief('方形 1:1 圆角', '一眼看清主体图形', '番茄与硬币组合', '拟物渐变，柔和高光'), ROSE, 1),
];

const video = (id: string, title: string, prompt: string, className: string): Row => ({
  id,
  title,
  scene: '视频创作',
  output: '视频',
  prompt,
  cover: { headline: title, className, video: `${id}.mp4`, ratio: 9 / 16 },
});

const videos: Row[] = [
  video('qw-37', '薯片产品与飞溅食材的动态爆炸效果', '做一条薯片动态视频：品牌【脆乐】，口味【番茄】，食材【番茄、土豆片】飞溅爆开。', WARM),
  video('qw-40', '修仙短剧主角归来', '做一条修仙短剧片段：主角【云澈】归来，场景【山门石阶】，情绪【霸气回归】。', VIOLET),
  video('qw-39', '打斗古装短剧视频', '做一条古装打斗短剧片段：人物【侠女林霜】对战【黑衣刺客】，场景【竹林】。', MINT),
  video('qw-38', '摇滚音乐节宣传视频', '做一条音乐节宣传视频：名称【夏夜摇滚节】，时间【8月16日】，地点【江边草坪】。', SLATE),
];

const examples: Row[] = [
  { id: 'dm-108', title: '撰写20条励志朋友圈文案', scene: '日常内容', output: '文案', prompt: '写20条励志朋友圈文案：身份【健身教练】，风格【简短有力】。', cover: { headline: '励志文案', className: WARM, image: 'dm-108.svg' } },
  { id: 'dm-293', title: '创作婚房改造温情故事口播文案', scene: '视频创作', output: '文案', prompt: '写一段口播文案：故事【老房改婚房】，主角【小两口】，时长【60秒】。', cover: { headline: '口播文案', className: ROSE, image: 'dm-293.svg' } },
  {
    id: 'dm-304',
    title: '生成蛋糕与花束生日祝福插画',
    scene: '节日',
    output: '图片',
    prompt: '画一张生日祝福插画：寿星【妈妈】，元素【草莓蛋糕、向日葵花束】，祝福语【生日快乐】。',
    brief: brief('方形 1:1', '先看蛋糕与花束，再看祝福语', '蛋糕与花束并置', '温暖手绘插画，粉黄配色'),
    cover: { headline: '生日插画', className: ROSE, image: 'dm-304.svg', ratio: 1 },
  },
  {
    id: 'dm-127',
    title: '设计富平柿饼礼盒包装图',
    scene: '电商设计',
    output: '图片',
    prompt: '设计一款礼盒包装图：产品【富平柿饼】，规格【12枚装】，品牌【柿柿如意】。',
    brief: brief('横版 4:3', '先看礼盒正面，再看品牌字，最后看侧面规格', '礼盒与柿饼', '传统吉祥，橙红配金'),
    cover: { headline: '礼盒包装', className: WARM, image: 'dm-127.svg' },
  },
  { id: 'dm-161', title: '润色肉蛋堡教学朋友圈文案', scene: '日常内容', output: '文案', prompt: '润色这段朋友圈文案：【今天教大家做肉蛋堡，简单好吃】，店铺【早餐铺】。', cover: { headline: '文案润色', className: MINT, image: 'dm-161.svg' } },
  { id: 'dm-136', title: '策划温情育儿短视频分镜脚本', scene: '视频创作', output: '文案', prompt: '写一个短视频分镜脚本：主题【第一次送孩子上学】，时长【45秒】，镜头数【8个】。', cover: { headline: '分镜脚本', className: SKY, image: 'dm-136.svg' } },
  {
    id: 'dm-270',
    title: '生成便携保温水杯竖版展示图',
    scene: '电商设计',
    output: '图片',
    prompt: '做一张保温杯竖版展示图：产品【随行保温杯】，卖点【12小时保温、一键开盖】。',
    brief: brief('竖版 9:16', '先看水杯，再看两项卖点', '水杯与户外背景', '清爽简约，浅蓝渐变'),
    cover: { headline: '水杯展示', className: SKY, image: 'dm-270.svg', ratio: 9 / 16 },
  },
  { id: 'dm-134', title: '小红书助眠产品文案', scene: '自媒体运营', output: '文案', prompt: '写一篇小红书助眠产品文案：产品【薰衣草睡眠喷雾】，人群【失眠的打工人】。', cover: { headline: '助眠文案', className: VIOLET, image: 'dm-134.svg' } },
  { id: 'dm-273', title: '朋友圈 AI 热点日报摘要创作', scene: '自媒体运营', output: '文案', prompt: '写一条AI热点日报：日期【今天】，三条热点【新模型发布、AI绘画、AI办公】。', cover: { headline: 'AI 日报', className: SLATE, image: 'dm-273.svg' } },
];

export const TEMPLATES: readonly Template[] = [...combos, ...shop, ...designs, ...videos, ...examples].map((row) => entry(row));

export const coverRatio = (template: Template) => template.cover.ratio ?? 4 / 3;
export const isComingSoon = (template: Template) => template.output === '视频';
export const COMING_SOON = '敬请期待';
